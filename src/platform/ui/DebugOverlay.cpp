/*
 * Keeps the overlay's boxes in one static list that Box appends to. Collect empties it, runs the
 * world's overlay pass and returns the list itself, so a later Collect or Clear changes what an
 * earlier caller holds.
 */
#include "platform/ui/DebugOverlay.h"

#include "platform/core/World.h"

namespace engine {
namespace {

std::vector<OverlayBox>& Collected() {
    static std::vector<OverlayBox> boxes;
    return boxes;
}

}  // namespace

void DebugOverlay::Box(float x, float y, float w, float h, const std::string& text) {
    Collected().push_back(OverlayBox{x, y, w, h, text});
}

const std::vector<OverlayBox>& DebugOverlay::Collect(World& world) {
    Clear();
    world.RunOverlay();
    return Collected();
}

const std::vector<OverlayBox>& DebugOverlay::Boxes() { return Collected(); }

void DebugOverlay::Clear() { Collected().clear(); }

}  // namespace engine
