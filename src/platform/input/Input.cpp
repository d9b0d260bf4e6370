#include "platform/input/Input.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "Escape", "Space", "Left", "Right", "Up", "Down", "A", "D", "W", "S", "Enter"};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) { return kKeyNames[static_cast<int>(key)]; }

void Input::BeginFrame() {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
    mouseWentDown_ = false;
    mouseWentUp_ = false;
    keysDown_.fill(false);
    padDown_.fill(false);
    focusLost_ = false;
    wheel_ = 0.0f;
    captured_ = false;
    actions_.clear();
    if (touches_.empty() && !mouseHeld_) gestureCaptured_ = false;
    pointerCaptured_ = gestureCaptured_;
    std::vector<HeldEvent> replay;
    replay.swap(held_);
    for (const HeldEvent& e : replay) {
        switch (e.kind) {
            case HeldEvent::Kind::TouchBegin:
                TouchBegin(e.id, e.position);
                break;
            case HeldEvent::Kind::TouchMove:
                TouchMove(e.id, e.position);
                break;
            case HeldEvent::Kind::TouchEnd:
                TouchEnd(e.id, e.position);
                break;
            case HeldEvent::Kind::TouchCancel:
                TouchCancel(e.id, e.position);
                break;
            case HeldEvent::Kind::MouseDown:
                MouseDown(e.position);
                break;
            case HeldEvent::Kind::MouseMove:
                MouseMove(e.position);
                break;
            case HeldEvent::Kind::MouseUp:
                MouseUp(e.position);
                break;
        }
    }
}

void Input::CapturePointer() {
    pointerCaptured_ = true;
    gestureCaptured_ = true;
}

void Input::Capture() {
    CapturePointer();
    captured_ = true;
    for (int i = 0; i < kKeyCount; ++i) keysTaken_[i] = keysTaken_[i] || keysDown_[i];
    for (int i = 0; i < kPadButtonCount; ++i) padTaken_[i] = padTaken_[i] || padDown_[i];
}

bool Input::HoldsMouse() const {
    return std::any_of(held_.begin(), held_.end(), [](const HeldEvent& e) { return e.IsMouse(); });
}

bool Input::HoldsTouch(int id) const {
    return std::any_of(held_.begin(), held_.end(),
                       [id](const HeldEvent& e) { return !e.IsMouse() && e.id == id; });
}

const std::vector<Touch>& Input::touches() const {
    static const std::vector<Touch> none;
    return pointerCaptured_ ? none : touches_;
}

void Input::PointerDown(glm::vec2 position) {
    if (pointerAsTouch) {
        TouchBegin(0, position);
    } else {
        MouseDown(position);
    }
}

void Input::PointerMove(glm::vec2 position) {
    if (pointerAsTouch) {
        if (FindTouch(0)) TouchMove(0, position);
        mousePosition_ = position;
    } else {
        MouseMove(position);
    }
}

void Input::PointerUp(glm::vec2 position) {
    if (pointerAsTouch) {
        TouchEnd(0, position);
    } else {
        MouseUp(position);
    }
}

void Input::MouseDown(glm::vec2 position) {
    if (HoldsMouse() || mouseWentUp_) {
        held_.push_back(HeldEvent{HeldEvent::Kind::MouseDown, 0, position});
        return;
    }
    mousePosition_ = position;
    mouseWentDown_ = true;
    mouseHeld_ = true;
}

void Input::MouseMove(glm::vec2 position) {
    if (HoldsMouse()) {
        held_.push_back(HeldEvent{HeldEvent::Kind::MouseMove, 0, position});
        return;
    }
    mousePosition_ = position;
}

void Input::MouseUp(glm::vec2 position) {
    if (HoldsMouse() || (mouseWentDown_ && mouseHeld_)) {
        held_.push_back(HeldEvent{HeldEvent::Kind::MouseUp, 0, position});
        return;
    }
    mousePosition_ = position;
    if (mouseHeld_) mouseWentUp_ = true;
    mouseHeld_ = false;
}

Touch* Input::FindTouch(int id) {
    for (auto& touch : touches_) {
        if (touch.fingerId == id && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled)
            return &touch;
    }
    return nullptr;
}

bool Input::EndedThisFrame(int id) const {
    return std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) {
        return t.fingerId == id && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
    });
}

void Input::UpdateTouch(int id, glm::vec2 position, TouchPhase phase) {
    Touch* touch = FindTouch(id);
    if (!touch) return;
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    // A touch that began this frame reports Began until it ends.
    if (touch->phase == TouchPhase::Began && phase == TouchPhase::Moved) return;
    touch->phase = phase;
}

void Input::TouchBegin(int id, glm::vec2 position) {
    if (HoldsTouch(id) || EndedThisFrame(id)) {
        held_.push_back(HeldEvent{HeldEvent::Kind::TouchBegin, id, position});
        return;
    }
    if (FindTouch(id)) return;
    touches_.push_back(Touch{id, position, glm::vec2(0.0f), TouchPhase::Began});
    mousePosition_ = position;
}

void Input::TouchMove(int id, glm::vec2 position) {
    if (HoldsTouch(id)) {
        held_.push_back(HeldEvent{HeldEvent::Kind::TouchMove, id, position});
        return;
    }
    UpdateTouch(id, position, TouchPhase::Moved);
}

void Input::TouchEnd(int id, glm::vec2 position) {
    FinishTouch(HeldEvent::Kind::TouchEnd, id, position, TouchPhase::Ended);
}

void Input::TouchCancel(int id, glm::vec2 position) {
    FinishTouch(HeldEvent::Kind::TouchCancel, id, position, TouchPhase::Canceled);
}

void Input::FinishTouch(HeldEvent::Kind kind, int id, glm::vec2 position, TouchPhase phase) {
    const Touch* touch = FindTouch(id);
    if (HoldsTouch(id) || (touch && touch->phase == TouchPhase::Began)) {
        held_.push_back(HeldEvent{kind, id, position});
        return;
    }
    UpdateTouch(id, position, phase);
}

void Input::SetKey(Key key, bool down) {
    int i = static_cast<int>(key);
    if (down && !keys_[i]) keysDown_[i] = true;
    keys_[i] = down;
    if (!down) keysTaken_[i] = false;
}

void Input::SetPadButton(PadButton button, bool down) {
    int i = static_cast<int>(button);
    if (down && !pad_[i]) padDown_[i] = true;
    pad_[i] = down;
    if (!down) padTaken_[i] = false;
}

void Input::ReleaseAll() {
    keys_.fill(false);
    pad_.fill(false);
    keysTaken_.fill(false);
    padTaken_.fill(false);
    padStick_ = glm::vec2(0.0f);
    mouseHeld_ = false;
    held_.erase(std::remove_if(held_.begin(), held_.end(), [](const HeldEvent& e) { return e.IsMouse(); }),
                held_.end());
}

float Input::GetAxis(std::string_view axis) const {
    auto held = [this](Key a, Key b, PadButton pad) {
        return GetKey(a) || GetKey(b) || GetPadButton(pad) ? 1.0f : 0.0f;
    };
    float sum = 0.0f;
    const glm::vec2 padStick = captured_ ? glm::vec2(0.0f) : padStick_;
    if (axis == "Horizontal") {
        sum = held(Key::Right, Key::D, PadButton::Right) - held(Key::Left, Key::A, PadButton::Left) +
              padStick.x;
    } else if (axis == "Vertical") {
        sum = held(Key::Up, Key::W, PadButton::Up) - held(Key::Down, Key::S, PadButton::Down) + padStick.y;
    }
    return std::clamp(sum, -1.0f, 1.0f);
}

}  // namespace engine
