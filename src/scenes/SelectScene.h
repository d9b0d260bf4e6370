#pragma once

#include "platform/core/World.h"

// The scene "scene_select": the stage-select screen.
void BuildSelectScene(engine::World& world);
