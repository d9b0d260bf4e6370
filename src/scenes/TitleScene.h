#pragma once

#include "platform/core/World.h"

// The scene "scene_title": the title screen, where the game starts.
void BuildTitleScene(engine::World& world);
