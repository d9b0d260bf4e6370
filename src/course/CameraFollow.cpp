#include "course/CameraFollow.h"

#include "course/CourseFollow.h"

void CameraFollow::OnStart() {
    // The scene places the camera as if the ball stood at the origin.
    offset = transform().position();
}

void CameraFollow::OnPhysicsStep() { follow::CourseStep(transform(), target, offset, smoothing); }
