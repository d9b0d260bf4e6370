#include "screens/CameraFollowSelect.h"

#include "common/Follow.h"
#include "screens/SelectBall.h"

void CameraFollowSelect::OnStart() {
    // The ball is taken once: the select screen's preparation meets it first, within its own start.
    target = SelectBall(gameObject().world());
    if (target) offset = transform().position() - target->transform().position();
}

void CameraFollowSelect::OnPhysicsStep() {
    if (target) follow::Step(transform(), target->transform(), offset, smoothing);
}
