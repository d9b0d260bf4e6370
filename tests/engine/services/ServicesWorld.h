#pragma once

#include <functional>
#include <utility>

#include "TestWorld.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

// Runs a test's action inside a frame's per-frame hooks, where game components make their requests; it
// looks on while the clock is held, too.
class FrameProbe : public engine::Component {
    ENGINE_COMPONENT(FrameProbe)
  public:
    FrameProbe() { runsWhenClockStopped = true; }
    std::function<void()> next;
    void OnFrame() override {
        if (next) std::exchange(next, {})();
    }
};

// A test world with a probe, and the presses that close the stand-ins' overlays.
class ServicesWorld : public TestWorld {
  public:
    ServicesWorld() : probe(world.CreateObject("Probe").AddComponent<FrameProbe>()) { Frames(1); }

    // Runs `action` within one frame and returns that frame's number.
    int64_t InFrame(std::function<void()> action) {
        probe.next = std::move(action);
        const int64_t frame = world.frameCount();
        Frames(1);
        return frame;
    }
    // One frame whose input `feed` fills.
    void FrameWith(const std::function<void(engine::Input&)>& feed) {
        world.input().BeginFrame(world.time());
        feed(world.input());
        world.Frame(kDt);
    }

    FrameProbe& probe;
};

struct Press {
    const char* name;
    std::function<void(engine::Input&)> feed;
};

inline const Press kMousePress{"mouse", [](engine::Input& in) { in.MouseDown({240, 400}); }};
inline const Press kTouchPress{"touch", [](engine::Input& in) { in.TouchBegin(0, {240, 400}); }};
inline const Press kScriptedClick{"click", [](engine::Input& in) {
                                      in.AddAction({engine::UiAction::Kind::Click, "StartButton"});
                                  }};
inline const Press kAdClose{"ad-close", [](engine::Input& in) {
                                in.AddAction({engine::UiAction::Kind::AdClose, ""});
                            }};

inline void ReleasePointer(engine::Input& in) {
    in.MouseUp({240, 400});
    in.TouchEnd(0, {240, 400});
}
