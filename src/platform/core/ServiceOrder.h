#pragma once

namespace engine {

// Where each engine service runs within a frame phase, lowest first.
enum ServiceOrder : int {
    kOrderPhysics = 100,
    // After physics: the poses a step has left.
    kOrderInterpolation = 120,
    // Before the UI: a shown overlay takes the pointer before buttons see it.
    kOrderServices = 150,
    kOrderInputUi = 200,
    kOrderTweens = 400,
    kOrderFade = 500,
    kOrderAudio = 600,
    kOrderRender = 900,
};

}  // namespace engine
