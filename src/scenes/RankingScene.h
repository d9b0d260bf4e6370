#pragma once

#include "platform/core/World.h"

// The scene "scene_ranking": the records screen.
void BuildRankingScene(engine::World& world);
