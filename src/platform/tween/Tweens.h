#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"

namespace engine {

class GameObject;
class World;

// A move: the coordinates to reach (unset ones are left alone), in world or local space, how long it takes
// after how long a wait, and the message sent when it arrives.
struct TweenSpec {
    std::optional<float> x;
    std::optional<float> y;
    std::optional<float> z;
    bool local = false;
    float time = 1.0f;
    float delay = 0.0f;
    // Sent to `target` on arrival; nothing is sent when either is empty or the target is gone.
    std::string onComplete;
    Ref<GameObject> target;
};

using TweenId = uint64_t;

// Moves objects over time. A tween starts from where its object is when its delay has passed and eases out
// (fast first, slowing into the end: 1 − (1 − t)³). Its clock counts the frame times from the frame it was
// started in, including that frame when it was started before the tweens advanced. A new tween on an object
// replaces the one running on it, whose message then never comes; a tween whose object is destroyed stops
// quietly; every tween ends with the scene.
class Tweens : public Subsystem {
  public:
    static constexpr int kOrder = kOrderTweens;
    explicit Tweens(World&) {}

    static TweenId MoveTo(GameObject& object, const TweenSpec& move);
    static TweenId MoveTo(GameObject& object, const glm::vec3& position, TweenSpec move);
    static float Ease(float t);

    TweenId Start(GameObject& object, const TweenSpec& move);
    bool IsRunning(TweenId id) const;
    void Stop(TweenId id);
    size_t count() const { return tweens_.size(); }

    void LateFrame(float deltaTime) override;
    void SceneUnloading() override { tweens_.clear(); }

  private:
    struct Tween {
        TweenId id;
        Ref<GameObject> object;
        TweenSpec move;
        double elapsed = 0.0;
        bool started = false;
        glm::vec3 from{0.0f};
    };

    // Returns true once the tween has arrived.
    static bool Advance(Tween& tween, float deltaTime);

    std::vector<Tween> tweens_;
    // This frame's tweens, kept to save an allocation a frame.
    std::vector<TweenId> due_;
    TweenId nextId_ = 1;
};

}  // namespace engine
