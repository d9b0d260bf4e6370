#pragma once

#include "platform/core/World.h"
#include "scenes/CourseLayout.h"

// The course "scene_01": the course of `layout` under "stageObject" with the ball, the director "GameSystem",
// the stopwatch and best-time labels, the checkpoint banners, the goal display with its buttons, the follow
// camera and the light.
void BuildCourseScene(engine::World& world, const CourseLayout& layout);
// The same with the course of assets/course.
void BuildCourseScene(engine::World& world);
