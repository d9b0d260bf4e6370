#pragma once

#include <string>

#include "platform/app/AppContext.h"

// How a run on the course is played again: where it starts, what it takes from the header and what it
// scored.
void AddCourseReplay(engine::AppContext& context);
// Digest of the course's layout file; empty when it cannot be read.
std::string CourseDigest();
