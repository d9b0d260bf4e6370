/*
 * Turns the events a driver delivers into the state that readers query for one frame. The public
 * mouse and touch calls give an event its time through Stamp, then a shared inner function either
 * applies it to the touch, mouse and key state or queues it in held_. BeginFrame has to run before
 * a frame's events are fed: it clears the last frame's edges and sends the queue through the same
 * inner functions, which may queue an event again. Capturing hides state in the getters while
 * tracking goes on underneath, so a finger's or button's release is still noticed.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace engine {
namespace {

// Indexed by the enumerator's value, so the order has to match Key in the header; a swapped pair
// would make scripts press the wrong key.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "Escape", "Space", "Left", "Right", "Up", "Down", "A", "D", "W", "S", "Enter"};
constexpr std::array<std::string_view, kPadButtonCount> kPadButtonNames = {"A",    "B",    "Start", "Up",
                                                                           "Down", "Left", "Right"};

bool Finished(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

}  // namespace

// The match is exact, case included: "Space" is found, "space" gives nullopt.
std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) { return kKeyNames[static_cast<int>(key)]; }

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (int i = 0; i < kPadButtonCount; ++i) {
        if (kPadButtonNames[i] == name) return static_cast<PadButton>(i);
    }
    return std::nullopt;
}

void Input::BeginFrame(double time) {
    // A finished touch stays listed for the rest of its frame so that readers can see the end, and
    // goes here. Erasing shifts the later entries, which is why the index is rebuilt: with fingers
    // 3 and 5 at 0 and 1, the end of 3 moves 5 to 0.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), Finished), touches_.end());
    touchIndex_.clear();
    for (size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].deltaPosition = glm::vec2(0.0f);
        touchIndex_[touches_[i].fingerId] = i;
    }
    mouseWentDown_ = false;
    mouseWentUp_ = false;
    keysDown_.fill(false);
    padDown_.fill(false);
    focusLost_ = false;
    wheel_ = 0.0f;
    captured_ = false;
    actions_.clear();
    pointerEvents_.clear();
    frameTime_ = time;
    // Tested before the replay, so a release still waiting in held_ counts as a button or finger
    // that is down, and the frame that delivers it stays captured.
    if (touches_.empty() && !mouseHeld_) gestureCaptured_ = false;
    pointerCaptured_ = gestureCaptured_;
    // The queue is moved out first because Apply may push onto held_ again, and the counts are
    // zeroed so that an event does not wait behind itself. Two clicks arriving in one frame spread
    // over four: down, up, down, up.
    std::vector<HeldEvent> replay;
    replay.swap(held_);
    heldTouches_.clear();
    heldMouse_ = 0;
    heldKeys_.fill(0);
    for (const HeldEvent& e : replay) Apply(e);
}

// Keeps event times from running backwards within the frame's limit. With the frame at 10.00 and
// the last stamp at 9.98, an age of 0.05 gives 9.95, raised to 9.98. The inner min keeps the lower
// bound at or below the upper, which clamp requires, should the frame clock be behind the last
// stamp.
double Input::Stamp(double age) {
    // A page with slow frames delivers events late, so an event may be older than the last frame; it is
    // never older than the one before it.
    lastStamp_ = std::clamp(frameTime_ - age, std::min(lastStamp_, frameTime_), frameTime_);
    return lastStamp_;
}

// Replayed events already carry their time, so they go to the inner functions; the public ones
// would stamp them a second time.
void Input::Apply(const HeldEvent& e) {
    switch (e.kind) {
        case HeldEvent::Kind::TouchBegin:
            DoTouchBegin(e.id, e.position, e.time);
            break;
        case HeldEvent::Kind::TouchMove:
            DoTouchMove(e.id, e.position, e.time);
            break;
        case HeldEvent::Kind::TouchEnd:
            FinishTouch(e.kind, e.id, e.position, TouchPhase::Ended, e.time);
            break;
        case HeldEvent::Kind::TouchCancel:
            FinishTouch(e.kind, e.id, e.position, TouchPhase::Canceled, e.time);
            break;
        case HeldEvent::Kind::MouseDown:
            DoMouseDown(e.position, e.time);
            break;
        case HeldEvent::Kind::MouseMove:
            DoMouseMove(e.position, e.time);
            break;
        case HeldEvent::Kind::MouseUp:
            DoMouseUp(e.position, e.time);
            break;
        case HeldEvent::Kind::KeyUp:
            DoSetKey(e.id, false);
            break;
    }
}

// The counts must agree with held_: a count above zero makes later events of that finger or the
// mouse queue too, which keeps their order.
void Input::Hold(const HeldEvent& e) {
    held_.push_back(e);
    if (e.isMouse()) {
        ++heldMouse_;
    } else if (e.kind == HeldEvent::Kind::KeyUp) {
        ++heldKeys_[static_cast<size_t>(e.id)];
    } else {
        ++heldTouches_[e.id];
    }
}

void Input::CapturePointer() {
    pointerCaptured_ = true;
    gestureCaptured_ = true;
}

void Input::Capture() {
    CapturePointer();
    captured_ = true;
    // Only keys with a press edge this frame become taken; one held from earlier has no edge and
    // reads as down again after the capture.
    for (int i = 0; i < kKeyCount; ++i) keysTaken_[i] = keysTaken_[i] || keysDown_[i];
    for (int i = 0; i < kPadButtonCount; ++i) padTaken_[i] = padTaken_[i] || padDown_[i];
}

bool Input::HoldsTouch(int id) const { return heldTouches_.count(id) != 0; }

// Returns a reference to live storage, so it reflects later events and its elements may move when
// a touch is added.
const std::vector<Touch>& Input::touches() const {
    static const std::vector<Touch> none;
    return pointerCaptured_ ? none : touches_;
}

const std::vector<PointerEvent>& Input::pointerEvents() const {
    static const std::vector<PointerEvent> none;
    return pointerCaptured_ ? none : pointerEvents_;
}

void Input::Note(TouchPhase phase, bool mouse, int id, glm::vec2 position, double time) {
    pointerEvents_.push_back(PointerEvent{phase, mouse, id, position, time});
}

void Input::PointerDown(glm::vec2 position, double age) {
    if (pointerAsTouch) {
        TouchBegin(0, position, age);
    } else {
        MouseDown(position, age);
    }
}

void Input::PointerMove(glm::vec2 position, double age) {
    if (pointerAsTouch) {
        // Without a finger down, or one waiting to go down, a move is mere hovering and changes
        // just the mouse position. That is set here because a touch move does not update it.
        if (FindTouch(0) || HoldsTouch(0)) TouchMove(0, position, age);
        mousePosition_ = position;
    } else {
        MouseMove(position, age);
    }
}

void Input::PointerUp(glm::vec2 position, double age) {
    if (pointerAsTouch) {
        TouchEnd(0, position, age);
    } else {
        MouseUp(position, age);
    }
}

void Input::MouseDown(glm::vec2 position, double age) { DoMouseDown(position, Stamp(age)); }
void Input::MouseMove(glm::vec2 position, double age) { DoMouseMove(position, Stamp(age)); }
void Input::MouseUp(glm::vec2 position, double age) { DoMouseUp(position, Stamp(age)); }

void Input::DoMouseDown(glm::vec2 position, double time) {
    // Pressing after a release in the same frame would leave both edges set with their order lost,
    // so the press waits.
    if (holdsMouse() || mouseWentUp_) {
        Hold(HeldEvent{HeldEvent::Kind::MouseDown, 0, position, time});
        return;
    }
    mousePosition_ = position;
    mouseWentDown_ = true;
    mouseHeld_ = true;
    Note(TouchPhase::Began, true, 0, position, time);
}

void Input::DoMouseMove(glm::vec2 position, double time) {
    if (holdsMouse()) {
        Hold(HeldEvent{HeldEvent::Kind::MouseMove, 0, position, time});
        return;
    }
    mousePosition_ = position;
    if (mouseHeld_) Note(TouchPhase::Moved, true, 0, position, time);
}

void Input::DoMouseUp(glm::vec2 position, double time) {
    // A release right after its press waits, so that GetMouseButton is true for at least one
    // frame.
    if (holdsMouse() || (mouseWentDown_ && mouseHeld_)) {
        Hold(HeldEvent{HeldEvent::Kind::MouseUp, 0, position, time});
        return;
    }
    mousePosition_ = position;
    // A release without a press moves the position but gives no edge and no event.
    if (mouseHeld_) {
        mouseWentUp_ = true;
        Note(TouchPhase::Ended, true, 0, position, time);
    }
    mouseHeld_ = false;
}

// Treats a finished touch as absent, though its entry is still listed. The pointer is good until
// touches_ next grows or shrinks.
Touch* Input::FindTouch(int id) {
    auto it = touchIndex_.find(id);
    if (it == touchIndex_.end() || Finished(touches_[it->second])) return nullptr;
    return &touches_[it->second];
}

bool Input::EndedThisFrame(int id) const {
    auto it = touchIndex_.find(id);
    return it != touchIndex_.end() && Finished(touches_[it->second]);
}

void Input::UpdateTouch(int id, glm::vec2 position, TouchPhase phase, double time) {
    Touch* touch = FindTouch(id);
    if (!touch) return;
    // Adds up over the frame: moves from x 10 to 13 and then 18 give a delta of 8.
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    // Noted with the phase of the event itself, so the event list shows a Moved even while the
    // touch goes on reporting Began.
    Note(phase, false, id, position, time);
    // A touch that began this frame reports Began until it ends.
    if (touch->phase == TouchPhase::Began && phase == TouchPhase::Moved) return;
    touch->phase = phase;
}

void Input::TouchBegin(int id, glm::vec2 position, double age) { DoTouchBegin(id, position, Stamp(age)); }
void Input::TouchMove(int id, glm::vec2 position, double age) { DoTouchMove(id, position, Stamp(age)); }

void Input::TouchEnd(int id, glm::vec2 position, double age) {
    FinishTouch(HeldEvent::Kind::TouchEnd, id, position, TouchPhase::Ended, Stamp(age));
}

void Input::TouchCancel(int id, glm::vec2 position, double age) {
    FinishTouch(HeldEvent::Kind::TouchCancel, id, position, TouchPhase::Canceled, Stamp(age));
}

void Input::DoTouchBegin(int id, glm::vec2 position, double time) {
    // A finger id used again in the frame its touch ended waits, since the finished entry still
    // occupies that id.
    if (HoldsTouch(id) || EndedThisFrame(id)) {
        Hold(HeldEvent{HeldEvent::Kind::TouchBegin, id, position, time});
        return;
    }
    // A second begin for a finger already down is dropped, position included.
    if (FindTouch(id)) return;
    // Must precede the push: the size before it is the new entry's index.
    touchIndex_[id] = touches_.size();
    touches_.push_back(Touch{id, position, glm::vec2(0.0f), TouchPhase::Began});
    mousePosition_ = position;
    Note(TouchPhase::Began, false, id, position, time);
}

void Input::DoTouchMove(int id, glm::vec2 position, double time) {
    if (HoldsTouch(id)) {
        Hold(HeldEvent{HeldEvent::Kind::TouchMove, id, position, time});
        return;
    }
    UpdateTouch(id, position, TouchPhase::Moved, time);
}

void Input::FinishTouch(HeldEvent::Kind kind, int id, glm::vec2 position, TouchPhase phase, double time) {
    const Touch* touch = FindTouch(id);
    // BeginFrame turns Began into Stationary before replaying, so the held end passes this test in
    // the next frame.
    if (HoldsTouch(id) || (touch && touch->phase == TouchPhase::Began)) {
        Hold(HeldEvent{kind, id, position, time});
        return;
    }
    UpdateTouch(id, position, phase, time);
}

void Input::SetKey(Key key, bool down) {
    int i = static_cast<int>(key);
    // Down, up, down within one frame gives a single press edge, and the key remains down.
    if (down && heldKeys_[static_cast<size_t>(i)] > 0) {
        // Pressed again before its held release: it stays held, and the release goes.
        held_.erase(
            std::remove_if(held_.begin(), held_.end(),
                           [i](const HeldEvent& e) { return e.kind == HeldEvent::Kind::KeyUp && e.id == i; }),
            held_.end());
        heldKeys_[static_cast<size_t>(i)] = 0;
        return;
    }
    if (!down && keysDown_[static_cast<size_t>(i)] && keys_[static_cast<size_t>(i)]) {
        Hold(HeldEvent{HeldEvent::Kind::KeyUp, i, glm::vec2(0.0f), frameTime_});
        return;
    }
    DoSetKey(i, down);
}

void Input::DoSetKey(int key, bool down) {
    auto i = static_cast<size_t>(key);
    // Repeated downs of a key already held, such as keyboard auto-repeat, give no new edge.
    if (down && !keys_[i]) keysDown_[i] = true;
    keys_[i] = down;
    if (!down) keysTaken_[i] = false;
}

// Pad releases are not held back: a button pressed and let go within one frame shows its press
// edge but does not read as held.
void Input::SetPadButton(PadButton button, bool down) {
    int i = static_cast<int>(button);
    if (down && !pad_[i]) padDown_[i] = true;
    pad_[i] = down;
    if (!down) padTaken_[i] = false;
}

// Lets go of keys, pad and mouse without noting a release edge or event; touches and their waiting
// events are left alone. Waiting mouse and key events go too, or a queued press would put the
// button down again next frame.
void Input::ReleaseAll() {
    keys_.fill(false);
    pad_.fill(false);
    keysTaken_.fill(false);
    padTaken_.fill(false);
    padStick_ = glm::vec2(0.0f);
    mouseHeld_ = false;
    held_.erase(
        std::remove_if(held_.begin(), held_.end(),
                       [](const HeldEvent& e) { return e.isMouse() || e.kind == HeldEvent::Kind::KeyUp; }),
        held_.end());
    heldMouse_ = 0;
    heldKeys_.fill(0);
}

float Input::GetAxis(std::string_view axis) const {
    auto held = [this](Key a, Key b, PadButton pad) {
        return GetKey(a) || GetKey(b) || GetPadButton(pad) ? 1.0f : 0.0f;
    };
    float sum = 0.0f;
    // The key and button getters already answer false under Capture; the stick is read raw and
    // needs its own check.
    const glm::vec2 padStick = captured_ ? glm::vec2(0.0f) : padStick_;
    if (axis == "Horizontal") {
        sum = held(Key::Right, Key::D, PadButton::Right) - held(Key::Left, Key::A, PadButton::Left) +
              padStick.x;
    } else if (axis == "Vertical") {
        sum = held(Key::Up, Key::W, PadButton::Up) - held(Key::Down, Key::S, PadButton::Down) + padStick.y;
    }
    // Opposite directions cancel to 0, while Right with the stick at 0.6 sums to 1.6 and is cut to
    // 1.
    return std::clamp(sum, -1.0f, 1.0f);
}

}  // namespace engine
