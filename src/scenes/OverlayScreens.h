#pragma once

#include "platform/core/World.h"

// The screens that open over another one: they stand closed under `canvas` until asked.
namespace overlays {

// "OptionsMenu", which answers "OptionsPressed".
engine::GameObject& AddOptionsMenu(engine::World& world, engine::GameObject& canvas);
// "HelpCard", the controls card, which answers "HelpPressed".
engine::GameObject& AddHelpCard(engine::World& world, engine::GameObject& canvas);

}  // namespace overlays
