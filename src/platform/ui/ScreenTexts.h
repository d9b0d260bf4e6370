#pragma once

#include <string>
#include <unordered_map>

#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"

namespace engine {

class World;

// What the screen shows in place of a text of the game, for a second on-screen language. Only drawing goes
// through it: labels, the log and snapshots keep the game's own texts.
class ScreenTexts : public Subsystem {
  public:
    static constexpr int kOrder = kOrderRender;
    explicit ScreenTexts(World&) {}

    // Text as the game sets it → text as drawn; empty: every text as it is.
    std::unordered_map<std::string, std::string> replacements;

    const std::string& Shown(const std::string& text) const {
        auto it = replacements.find(text);
        return it == replacements.end() ? text : it->second;
    }
};

}  // namespace engine
