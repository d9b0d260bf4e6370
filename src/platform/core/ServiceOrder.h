#pragma once

namespace engine {

// Where each engine service runs within a frame phase, lowest first.
enum ServiceOrder : int {
    kOrderPhysics = 100,
    kOrderInputUi = 200,
    kOrderServices = 300,
    kOrderTweens = 400,
    kOrderFade = 500,
    kOrderAudio = 600,
    kOrderRender = 900,
};

}  // namespace engine
