#include "course/CameraFollowSub.h"

#include "course/CourseFollow.h"

void CameraFollowSub::OnStart() {
    // The scene places the object as if the ball stood at the origin.
    offset = transform().position();
}

void CameraFollowSub::OnPhysicsStep() { follow::CourseStep(transform(), target, offset, smoothing); }
