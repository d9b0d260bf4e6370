#include "screens/RankingTouchListener.h"

#include <glm/vec3.hpp>
#include <string>

#include "input/TouchHandlers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "screens/TouchLog.h"

namespace {

// The panel's local height in design pixels: the list's top row at the top of the screen, and its total in
// view at the bottom.
constexpr float kLowest = 230.0f;
constexpr float kHighest = 2540.0f;
// The list moves at twice the finger's speed.
constexpr float kDragFactor = 2.0f;
// Turning the wheel towards the player brings later rows up, as in any list.
constexpr float kWheelStep = 110.0f;

}  // namespace

void RankingTouchListener::OnEnable() { touchhandlers::Connect(this); }

void RankingTouchListener::OnFrame() {
    const float notches = gameObject().world().input().wheel();
    if (notches != 0.0f) Scroll(-notches * kWheelStep);
}

void RankingTouchListener::OnDisable() { touchhandlers::Disconnect(this); }

void RankingTouchListener::OnSwipe(engine::GameObject&, const CustomInputEventArgs& e) {
    const std::string line = touchlog::Swipe(*e.Input());
    if (!panel) return;
    Scroll(kDragFactor * e.Input()->DeltaPosition.y);
    engine::Log::Info(line);
}

void RankingTouchListener::Scroll(float by) {
    if (!panel) return;
    engine::Transform& list = panel->transform();
    glm::vec3 position = list.localPosition();
    float y = position.y + by;
    if (y <= kLowest) {
        y = kLowest;
    } else if (y >= kHighest) {
        y = kHighest;
    }
    list.setLocalPosition({position.x, y, position.z});
}

void RankingTouchListener::OnTouchStart(engine::GameObject&, const CustomInputEventArgs& e) {
    engine::Log::Info(touchlog::Touch("OnTouchStart", *e.Input()));
}

void RankingTouchListener::OnTouchEnd(engine::GameObject&, const CustomInputEventArgs& e) {
    engine::Log::Info(touchlog::Touch("OnTouchEnd", *e.Input()));
}

void RankingTouchListener::OnFlickStart(engine::GameObject&, const FlickEventArgs& e) {
    engine::Log::Info(touchlog::Flick("OnFlickStart", e));
}

void RankingTouchListener::OnFlickComplete(engine::GameObject&, const FlickEventArgs& e) {
    engine::Log::Info("★★★" + touchlog::Flick("OnFlickComplete", e));
}
