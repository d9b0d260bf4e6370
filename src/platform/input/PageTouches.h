#pragma once

#include <vector>

namespace engine {

// Touches as the page's pointer events gave them (browser build): each with its own time, and every move the
// browser coalesced into one event per animation frame.
struct PageTouch {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind;
    int id;
    // Fractions of the canvas, y downwards.
    float x;
    float y;
    // Milliseconds on the page's clock.
    double time;
};

// The touches since the last call, oldest first.
std::vector<PageTouch> TakePageTouches();

}  // namespace engine
