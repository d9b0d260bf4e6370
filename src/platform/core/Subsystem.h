#pragma once

namespace engine {

// An engine service that takes part in the frame (physics, tweens, fade, audio, services, rendering).
// Services are made through World::Service<T>() and run in the order of their `static constexpr int kOrder`.
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    // After the start hooks, before physics: the UI dispatches this frame's presses, so that handlers run in
    // the frame the input arrives and frame hooks already see their effects.
    virtual void BeginFrame() {}
    // Before the per-step hooks of components, every physics step.
    virtual void BeforeFixedStep() {}
    // After the per-step hooks of components: one simulation step of `step` seconds, then contact delivery.
    virtual void FixedStep(float /*step*/) {}
    // After routines have resumed: tweens advance, the fade advances, completions arrive.
    virtual void LateFrame(float /*deltaTime*/) {}
    // Before the old scene's objects go; whatever belongs to the scene ends here.
    virtual void SceneUnloading() {}
};

}  // namespace engine
