#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace engine {

// One line of an input script: `FRAME[-SECONDS] VERB ARGS…`, positions in pixels from the lower-left corner.
struct ScriptEvent {
    enum class Verb {
        MouseDown,
        MouseMove,
        MouseUp,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        KeyDown,
        KeyUp,
        Click,
        DialogYes,
        DialogNo,
        AdClose,
        PadDown,
        PadUp,
        PadStick,
        FocusLost,
        Wheel,
    };
    int64_t frame = 0;
    // How long before the frame's sampling the event happened.
    double age = 0.0;
    Verb verb = Verb::MouseDown;
    int touchId = 0;
    glm::vec2 position{0.0f};
    Key key = Key::Escape;
    PadButton button = PadButton::A;
    // The stick's axes, or the wheel's notches in x.
    glm::vec2 value{0.0f};
    std::string target;
    int line = 0;
};

struct ScriptError {
    int line;
    std::string message;
    // "input:LINE: what is wrong"
    std::string Describe() const;
};

struct ParsedScript {
    std::vector<ScriptEvent> events;
    std::optional<ScriptError> error;
};

ParsedScript ParseInputScript(const std::string& text);

// The first event that, at a fixed frame time, happened before the line above it.
std::optional<ScriptError> CheckFrameTimes(const std::vector<ScriptEvent>& events, double frameTime);

// A script beyond this is refused rather than read until memory runs out.
constexpr size_t kMaxInputScriptBytes = size_t{64} << 20;

// Feeds a parsed script into the frame's input, frame by frame.
class ScriptInputSource {
  public:
    explicit ScriptInputSource(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
    void Apply(int64_t frame, Input& input);
    bool isFinished() const { return next_ >= events_.size(); }

  private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
};

void ApplyScriptEvent(const ScriptEvent& event, Input& input);

}  // namespace engine
