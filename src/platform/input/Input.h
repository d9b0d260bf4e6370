#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// A touch's or the mouse button's change as the platform delivered it, stamped on the frame clock.
struct PointerEvent {
    TouchPhase phase = TouchPhase::Began;  // Began, Moved, Ended or Canceled
    bool mouse = false;
    int fingerId = 0;  // 0 for the mouse
    glm::vec2 position{0.0f};
    double time = 0.0;
};

enum class Key { Escape, Space, Left, Right, Up, Down, A, D, W, S, Enter };
constexpr int kKeyCount = 11;
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// A game controller's buttons that the game uses; the left stick is an axis pair of its own.
enum class PadButton { A, B, Start, Up, Down, Left, Right };
constexpr int kPadButtonCount = 7;
std::optional<PadButton> PadButtonFromName(std::string_view name);

// Requests aimed at the UI rather than the pointer: `click`, `dialog yes|no`, `ad-close` of an input script.
struct UiAction {
    enum class Kind { Click, DialogYes, DialogNo, AdClose };
    Kind kind;
    std::string target;
};

// This frame's raw input: touches in the platform's order, the mouse, keys and the named axes.
// Drivers (SDL events, the input script) feed it; everything else reads it.
class Input {
  public:
    // With the android platform the pointer arrives as touch 0, on desktop as the mouse.
    bool pointerAsTouch = false;

    // Starts a new frame whose input is gathered at `time` on the frame clock: drops finished touches, marks
    // the others stationary, clears the edges, then replays the events held back from the last frame.
    void BeginFrame(double time);

    // `age`: how long before this frame's sampling the platform saw the event.
    void PointerDown(glm::vec2 position, double age = 0.0);
    void PointerMove(glm::vec2 position, double age = 0.0);
    void PointerUp(glm::vec2 position, double age = 0.0);
    void MouseDown(glm::vec2 position, double age = 0.0);
    void MouseMove(glm::vec2 position, double age = 0.0);
    void MouseUp(glm::vec2 position, double age = 0.0);
    void TouchBegin(int id, glm::vec2 position, double age = 0.0);
    void TouchMove(int id, glm::vec2 position, double age = 0.0);
    void TouchEnd(int id, glm::vec2 position, double age = 0.0);
    void TouchCancel(int id, glm::vec2 position, double age = 0.0);
    // A key let go in the frame it went down stays held until the next, so that a check for a held key
    // sees it once.
    void SetKey(Key key, bool down);
    void SetPadButton(PadButton button, bool down);
    // The left stick, each axis in −1 … 1 with y up.
    void SetPadStick(glm::vec2 stick) { padStick_ = stick; }
    // The mouse wheel's turn this frame, in notches (away from the player is positive).
    void Wheel(float notches) { wheel_ += notches; }
    float wheel() const { return captured_ ? 0.0f : wheel_; }
    // The window lost the focus or was minimised this frame.
    void LoseFocus() { focusLost_ = true; }
    void ReleaseAll();
    void AddAction(UiAction action) { actions_.push_back(std::move(action)); }
    // An overlay over the whole screen (an advertisement, a services screen) takes the pointer for this
    // frame: the game and the buttons below it see no touches, no mouse button and no scripted clicks. The
    // gesture under way stays captured until every finger and the button are up, so that a press that closes
    // the overlay does not reach the game as a lone release.
    void CapturePointer();
    bool pointerCaptured() const { return pointerCaptured_; }
    // Takes everything for this frame (a full-screen ad): the pointer as above, and keys and gamepad buttons
    // read as up, the stick and the wheel as still, for everyone who reads after. A key or button pressed in
    // such a frame stays taken until it is released, so that the press that closed the overlay does not act
    // below it; one held since before the overlay counts again once it has gone.
    void Capture();

    const std::vector<Touch>& touches() const;
    // This frame's touch and mouse-button events in the order they took effect, each with its own time
    // (a held-back event comes in the frame it takes effect, with the time it happened).
    const std::vector<PointerEvent>& pointerEvents() const;
    int touchCount() const { return static_cast<int>(touches().size()); }
    glm::vec2 mousePosition() const { return mousePosition_; }
    bool GetMouseButtonDown() const { return mouseWentDown_ && !pointerCaptured_; }
    bool GetMouseButton() const { return mouseHeld_ && !pointerCaptured_; }
    bool GetMouseButtonUp() const { return mouseWentUp_ && !pointerCaptured_; }
    bool GetKey(Key key) const { return Free(keys_, keysTaken_, key); }
    bool GetKeyDown(Key key) const { return Free(keysDown_, keysTaken_, key); }
    bool GetPadButton(PadButton button) const { return Free(pad_, padTaken_, button); }
    bool GetPadButtonDown(PadButton button) const { return Free(padDown_, padTaken_, button); }
    bool focusLost() const { return focusLost_; }
    // "Horizontal" (Left/A −1, Right/D +1) and "Vertical" (Down/S −1, Up/W +1), with the gamepad's d-pad and
    // left stick added and the sum kept within −1 … 1; 0 for any other name.
    float GetAxis(std::string_view axis) const;
    // Requests for the UI this frame, in order; the UI and the overlays read them.
    const std::vector<UiAction>& actions() const { return actions_; }

  private:
    // An event that would hide an earlier one of the same frame (the end of a touch that began in it, a
    // press after a release, a key's release after its press) waits for the next frame, and so does
    // everything after it on that pointer or key, so that a tap of any length gives its start and its end,
    // each once, in order.
    struct HeldEvent {
        enum class Kind {
            TouchBegin,
            TouchMove,
            TouchEnd,
            TouchCancel,
            MouseDown,
            MouseMove,
            MouseUp,
            KeyUp
        };
        Kind kind;
        int id;  // the finger or the key; unused for the mouse
        glm::vec2 position;
        double time;
        bool isMouse() const { return kind >= Kind::MouseDown && kind <= Kind::MouseUp; }
    };

    double Stamp(double age);
    void Apply(const HeldEvent& e);
    void Hold(const HeldEvent& e);
    void DoMouseDown(glm::vec2 position, double time);
    void DoMouseMove(glm::vec2 position, double time);
    void DoMouseUp(glm::vec2 position, double time);
    void DoTouchBegin(int id, glm::vec2 position, double time);
    void DoTouchMove(int id, glm::vec2 position, double time);
    void DoSetKey(int key, bool down);
    bool holdsMouse() const { return heldMouse_ > 0; }
    template <size_t N, class E>
    bool Free(const std::array<bool, N>& state, const std::array<bool, N>& taken, E which) const {
        auto i = static_cast<size_t>(which);
        return !captured_ && state[i] && !taken[i];
    }
    bool HoldsTouch(int id) const;
    Touch* FindTouch(int id);
    bool EndedThisFrame(int id) const;
    void UpdateTouch(int id, glm::vec2 position, TouchPhase phase, double time);
    void FinishTouch(HeldEvent::Kind kind, int id, glm::vec2 position, TouchPhase phase, double time);
    void Note(TouchPhase phase, bool mouse, int id, glm::vec2 position, double time);

    std::vector<Touch> touches_;
    // Where each finger's entry is in `touches_`, so that a script of many touches stays linear.
    std::unordered_map<int, size_t> touchIndex_;
    glm::vec2 mousePosition_{0.0f};
    bool mouseWentDown_ = false;
    bool mouseHeld_ = false;
    bool mouseWentUp_ = false;
    std::array<bool, kKeyCount> keys_{};
    std::array<bool, kKeyCount> keysDown_{};
    std::array<bool, kPadButtonCount> pad_{};
    std::array<bool, kPadButtonCount> padDown_{};
    glm::vec2 padStick_{0.0f};
    bool focusLost_ = false;
    float wheel_ = 0.0f;
    std::vector<UiAction> actions_;
    bool pointerCaptured_ = false;
    bool gestureCaptured_ = false;
    bool captured_ = false;
    std::array<bool, kKeyCount> keysTaken_{};
    std::array<bool, kPadButtonCount> padTaken_{};
    std::vector<HeldEvent> held_;
    // How many held events each finger, the mouse and each key has waiting.
    std::unordered_map<int, int> heldTouches_;
    int heldMouse_ = 0;
    std::array<int, kKeyCount> heldKeys_{};
    std::vector<PointerEvent> pointerEvents_;
    // This frame's sampling and the last event's time, on the frame clock.
    double frameTime_ = 0.0;
    double lastStamp_ = 0.0;
};

}  // namespace engine
