#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

// The ball of the stage-select screen, as far as its preparation has found it (empty before); throws when the
// scene has no "GameSystem" with a SelectScript.
engine::Ref<engine::GameObject> SelectBall(engine::World& world);
