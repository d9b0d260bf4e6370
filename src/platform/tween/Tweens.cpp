/*
 * Moves objects along eased paths, one step per frame. Start queues a tween in place of any the
 * object already has; LateFrame passes each queued one to Advance, which waits out the delay,
 * notes the starting position and writes the next one. When Advance reports arrival, LateFrame
 * removes the tween and sends its message. Handlers may start or stop tweens meanwhile, so the
 * loop works from copied ids.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>

#include "platform/core/Finite.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// Frame times are floats; an arrival due up to their rounding is taken.
constexpr double kTimeEpsilon = 1e-6;

glm::vec3 Read(const Transform& t, bool local) { return local ? t.localPosition() : t.position(); }

void Write(Transform& t, bool local, const glm::vec3& p) {
    if (local) {
        t.setLocalPosition(p);
    } else {
        t.setPosition(p);
    }
}

}  // namespace

TweenId Tweens::MoveTo(GameObject& object, const TweenSpec& move) {
    return object.world().Service<Tweens>().Start(object, move);
}

TweenId Tweens::MoveTo(GameObject& object, const glm::vec3& position, TweenSpec move) {
    move.x = position.x;
    move.y = position.y;
    move.z = position.z;
    return MoveTo(object, move);
}

// At t = 0.5 the rest is 0.5, its cube 0.125 and the result 0.875. Clamping holds the result
// within 0 to 1.
float Tweens::Ease(float t) {
    float rest = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - rest * rest * rest;
}

TweenId Tweens::Start(GameObject& object, const TweenSpec& move) {
    ENGINE_ASSERT_FINITE(move.x.value_or(0.0f));
    ENGINE_ASSERT_FINITE(move.y.value_or(0.0f));
    ENGINE_ASSERT_FINITE(move.z.value_or(0.0f));
    ENGINE_ASSERT_FINITE(move.time);
    ENGINE_ASSERT_FINITE(move.delay);
    // The match is by object, not by axis: a new move that sets only x also ends a running one
    // that sets only y.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [&](const Tween& t) { return t.object.get() == &object; }),
                  tweens_.end());
    TweenId id = nextId_++;
    tweens_.push_back(Tween{id, object.ref(), move});
    return id;
}

bool Tweens::IsRunning(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id; });
}

void Tweens::Stop(TweenId id) {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id; }),
                  tweens_.end());
}

void Tweens::LateFrame(float deltaTime) {
    // Tweens started by a completion message begin with the next frame.
    due_.clear();
    for (const Tween& t : tweens_) due_.push_back(t.id);
    for (TweenId id : due_) {
        // Looked up by id each time, since an earlier handler may have stopped this tween or made
        // the vector reallocate.
        auto it = std::find_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id; });
        if (it == tweens_.end()) continue;
        if (!it->object) {
            tweens_.erase(it);
            continue;
        }
        if (!Advance(*it, deltaTime)) continue;
        // Taken out before the message is sent, so the handler sees the tween as no longer running
        // and can start another on the same object.
        Tween done = std::move(*it);
        tweens_.erase(it);
        if (GameObject* target = done.move.target.get(); target && !done.move.onComplete.empty())
            target->SendMessage(done.move.onComplete);
    }
}

bool Tweens::Advance(Tween& tween, float deltaTime) {
    tween.elapsed += deltaTime;
    const TweenSpec& move = tween.move;
    double moving = tween.elapsed - move.delay;
    if (moving + kTimeEpsilon < 0.0) return false;
    Transform& transform = tween.object->transform();
    if (!tween.started) {
        tween.started = true;
        tween.from = Read(transform, move.local);
    }
    bool arrived = moving + kTimeEpsilon >= move.time;
    // A time of 0 counts as arrived as soon as the delay is over, so it never reaches the
    // division.
    float k = arrived ? 1.0f : Ease(static_cast<float>(moving / move.time));
    // Read afresh each frame, so that axes without a goal keep whatever else has moved them.
    glm::vec3 p = Read(transform, move.local);
    const std::optional<float>* goal[3] = {&move.x, &move.y, &move.z};
    for (int axis = 0; axis < 3; ++axis) {
        // From 10 to 30 at k = 0.875 gives 10 + 20 × 0.875 = 27.5.
        if (*goal[axis]) p[axis] = tween.from[axis] + (**goal[axis] - tween.from[axis]) * k;
    }
    Write(transform, move.local, p);
    return arrived;
}

}  // namespace engine
