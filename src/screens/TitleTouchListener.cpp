/*
 * Turns touch input into torque on the ball's rigid body. OnStart stores the body and gives it a
 * first spin, and a completed flick adds another about the axis SpinAxis picks. The other handlers
 * just log.
 */
#include "screens/TitleTouchListener.h"

#include <glm/vec3.hpp>
#include <string_view>

#include "common/Lookup.h"
#include "input/TouchHandlers.h"
#include "platform/core/Log.h"
#include "screens/TouchLog.h"

namespace {

// The axis a flick spins the ball about; none for a flick without direction.
glm::vec3 SpinAxis(std::string_view direction) {
    // Opposite directions give opposite axes, so a flick can slow a spin as well as add to it. The
    // comparison is by exact text; other text yields the zero vector.
    if (direction == "Up") return {1.0f, 0.0f, 0.0f};
    if (direction == "Down") return {-1.0f, 0.0f, 0.0f};
    if (direction == "Left") return {0.0f, 1.0f, 0.0f};
    if (direction == "Right") return {0.0f, -1.0f, 0.0f};
    return glm::vec3(0.0f);
}

}  // namespace

// Paired with the Disconnect in OnDisable, so that input arrives while the component is enabled.
void TitleTouchListener::OnEnable() { touchhandlers::Connect(this); }

void TitleTouchListener::OnStart() {
    rb = engine::RefTo(GetComponent<engine::RigidBody>());
    lookup::Required(rb, "TitleTouchListener.rb").AddTorque(glm::vec3(0.0f, 1.0f, 0.0f) * ADD_POWER_FIRST);
}

void TitleTouchListener::OnDisable() { touchhandlers::Disconnect(this); }

void TitleTouchListener::OnTouchStart(engine::GameObject&, const CustomInputEventArgs& e) {
    engine::Log::Info(touchlog::Touch("OnTouchStart", *e.Input()));
}

void TitleTouchListener::OnTouchEnd(engine::GameObject&, const CustomInputEventArgs& e) {
    engine::Log::Info(touchlog::Touch("OnTouchEnd", *e.Input()));
}

void TitleTouchListener::OnSwipe(engine::GameObject&, const CustomInputEventArgs& e) {
    engine::Log::Info(touchlog::Swipe(*e.Input()));
}

void TitleTouchListener::OnFlickStart(engine::GameObject&, const FlickEventArgs& e) {
    engine::Log::Info(touchlog::Flick("OnFlickStart", e));
}

void TitleTouchListener::OnFlickComplete(engine::GameObject&, const FlickEventArgs& e) {
    glm::vec3 axis = SpinAxis(ToString(e.Direction()));
    // A zero axis skips the body lookup as well as the torque. "Left", for example, adds (0, 35,
    // 0).
    if (axis != glm::vec3(0.0f)) lookup::Required(rb, "TitleTouchListener.rb").AddTorque(axis * ADD_POWER);
    engine::Log::Info("★★★" + touchlog::Flick("OnFlickComplete", e));
}
