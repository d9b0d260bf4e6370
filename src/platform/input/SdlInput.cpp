/*
 * Drains SDL's event queue on each Pump and turns the events into calls on the world's Input. Pump
 * stores the window and drawable sizes first, because FromWindow and FromFinger scale by them,
 * then passes each event to Handle with its age. Handle deals with the window, keys and mouse
 * itself and leaves the rest to Controller and Finger. Some state lasts between calls: stick_
 * holds both axes, fingers_ the slot of each touching finger, and controllers_ the open handles.
 */
#include "platform/input/SdlInput.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/input/PageTouches.h"
#endif

namespace engine {
namespace {

// Keycodes follow the keyboard layout, so A, D, W and S mean the letters and not the places of the
// keys. Android's back button arrives as SDLK_AC_BACK and acts as Escape. Other keys give null,
// which Handle ignores.
std::optional<Key> GameKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_a:
            return Key::A;
        case SDLK_d:
            return Key::D;
        case SDLK_w:
            return Key::W;
        case SDLK_s:
            return Key::S;
        default:
            return std::nullopt;
    }
}

std::optional<PadButton> GamePadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::Right;
        default:
            return std::nullopt;
    }
}

// A resting stick is seldom at exactly zero.
constexpr float kStickDeadZone = 0.25f;

// The raw range runs from -32768 to 32767, so the far end gives about -1.00003 and needs the
// clamp. Values past the dead zone aren't rescaled: 8000 is 0.244 and becomes 0, while 8200 stays
// at 0.250.
float StickValue(Sint16 raw) {
    float value = static_cast<float>(raw) / 32767.0f;
    return std::abs(value) < kStickDeadZone ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

}  // namespace

// The handles opened in Controller are owned here, so this must run before SDL shuts down.
SdlInput::~SdlInput() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

void SdlInput::Pump(World& world, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    windowSize_ = windowSize;
    drawableSize_ = drawableSize;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Both times are milliseconds on SDL's clock: stamped 5000 and read at 5012, an event is
        // 0.012 s old.
        Handle(event, world, static_cast<double>(SDL_GetTicks() - event.common.timestamp) / 1000.0);
    }
#ifdef __EMSCRIPTEN__
    const double now = emscripten_get_now();
    for (const PageTouch& touch : TakePageTouches()) {
        // Indexed by PageTouch::Kind, so the order must match Down, Move, Up, Cancel. The last two
        // both end the touch and free its slot in Finger.
        static constexpr Uint32 kTypes[] = {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP, SDL_FINGERUP};
        Finger(kTypes[static_cast<int>(touch.kind)], touch.id, FromFinger(touch.x, touch.y), world.input(),
               std::max(0.0, (now - touch.time) / 1000.0));
    }
#endif
}

void SdlInput::Handle(const SDL_Event& event, World& world, double age) {
    Input& input = world.input();
    switch (event.type) {
        case SDL_QUIT:
            world.Quit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.ReleaseAll();
                // An axis event changes one axis but sends both, so an old value left here would
                // come back with the next movement of the other axis.
                stick_ = glm::vec2(0.0f);
                input.LoseFocus();
            }
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) input.LoseFocus();
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            Controller(event, input);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes the system send further key-downs; only the first press counts.
            if (event.key.repeat) break;
            if (auto key = GameKey(event.key.keysym.sym)) input.SetKey(*key, event.type == SDL_KEYDOWN);
            break;
        // Touches arrive as finger events; SDL's mouse copies of them would count twice.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                input.PointerDown(FromWindow(event.button.x, event.button.y), age);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                input.PointerUp(FromWindow(event.button.x, event.button.y), age);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input.PointerMove(FromWindow(event.motion.x, event.motion.y), age);
            break;
        case SDL_MOUSEWHEEL:
            // With flipped (natural) scrolling SDL reports the opposite sign, and negating it
            // gives one direction for both settings.
            input.Wheel(static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                           : event.wheel.y));
            break;
#ifndef __EMSCRIPTEN__
        // Left out of the browser build, where Pump takes the touches from the page and they would
        // count twice.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(event.type, event.tfinger.fingerId, FromFinger(event.tfinger.x, event.tfinger.y), input,
                   age);
            break;
#endif
        default:
            break;
    }
}

// Only a finger-down may claim a slot, so a move or lift of a finger without one is dropped. The
// slot is freed after TouchEnd, and a later finger can reuse it.
void SdlInput::Finger(Uint32 type, SDL_FingerID finger, glm::vec2 position, Input& input, double age) {
    int slot = FingerSlot(finger, type == SDL_FINGERDOWN);
    if (slot < 0) return;
    if (type == SDL_FINGERDOWN) {
        input.TouchBegin(slot, position, age);
    } else if (type == SDL_FINGERMOTION) {
        input.TouchMove(slot, position, age);
    } else {
        input.TouchEnd(slot, position, age);
        fingers_[static_cast<size_t>(slot)].reset();
    }
}

void SdlInput::Controller(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index here; the controller's later events carry its instance id.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            // Whatever the unplugged controller held lets go.
            for (int i = 0; i < kPadButtonCount; ++i) input.SetPadButton(static_cast<PadButton>(i), false);
            stick_ = glm::vec2(0.0f);
            input.SetPadStick(stick_);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto button = GamePadButton(event.cbutton.button))
                input.SetPadButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's stick y grows downwards; the game's grows upwards.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = StickValue(event.caxis.value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -StickValue(event.caxis.value);
            input.SetPadStick(stick_);
            break;
        default:
            break;
    }
}

// With a window of 800x600 and a drawable of 1600x1200 the scale is 2, so (100, 50) becomes (200,
// 1200 - 100), that is (200, 1100). A window size of zero would mean dividing by zero, so the
// scale then stays 1.
glm::vec2 SdlInput::FromWindow(int x, int y) const {
    glm::vec2 scale = windowSize_.x > 0 && windowSize_.y > 0 ? drawableSize_ / windowSize_ : glm::vec2(1.0f);
    return {static_cast<float>(x) * scale.x, drawableSize_.y - static_cast<float>(y) * scale.y};
}

glm::vec2 SdlInput::FromFinger(float x, float y) const {
    return {x * drawableSize_.x, (1.0f - y) * drawableSize_.y};
}

// A finger that already has a slot keeps it, even on a second down. Fingers 71 and 72 get slots 0
// and 1; when 71 lifts, a new finger 90 gets 0 while 72 stays at 1. The list grows only when no
// slot is free and doesn't shrink, since slot numbers are indexes into it.
int SdlInput::FingerSlot(SDL_FingerID finger, bool claim) {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == finger) return static_cast<int>(i);
    }
    if (!claim) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingers_[i]) {
            fingers_[i] = finger;
            return static_cast<int>(i);
        }
    }
    fingers_.push_back(finger);
    return static_cast<int>(fingers_.size()) - 1;
}

}  // namespace engine
