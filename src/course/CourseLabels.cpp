/*
 * Finds text labels by object name and breaks a time text into minutes, seconds and hundredths.
 * Splitting goes by '.' first and then by ':' within the front part, so "01:23.45" becomes "01:23"
 * and "45", then "01" and "23".
 */
#include "course/CourseLabels.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace courselabels {
namespace {

// Gives one piece more than there are separators. An empty text gives one empty piece, so front()
// on the result is always valid.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// A missing piece means its separator was absent, and the message quotes the whole time. Pieces
// beyond those asked for are ignored.
const std::string& Piece(const std::vector<std::string>& pieces, size_t index, const std::string& time) {
    if (index >= pieces.size()) throw std::out_of_range("time '" + time + "' lacks a separator");
    return pieces[index];
}

}  // namespace

engine::Ref<engine::TextLabel> FindLabel(const std::string& name) {
    engine::GameObject* object = engine::World::Current().Find(name);
    if (!object) throw std::runtime_error("no object named " + name);
    return engine::RefTo(object->GetComponent<engine::TextLabel>());
}

engine::TextLabel& Label(const engine::Ref<engine::TextLabel>& label) {
    if (!label) throw std::runtime_error("label missing");
    return *label;
}

void ShowBestTime(const std::string& time, const engine::Ref<engine::TextLabel>& min,
                  const engine::Ref<engine::TextLabel>& sec, const engine::Ref<engine::TextLabel>& msec) {
    std::vector<std::string> parts = Split(time, '.');
    std::vector<std::string> head = Split(parts.front(), ':');
    Label(min).text = Piece(head, 0, time);
    Label(sec).text = Piece(head, 1, time);
    // Checked last: "01:23" has already changed the minutes and seconds when this throws.
    Label(msec).text = Piece(parts, 1, time);
}

// Unlike ShowBestTime, a failure here leaves nothing half done, since the pieces are all checked
// before the result exists.
std::vector<std::string> SplitTime(const std::string& time) {
    std::vector<std::string> parts = Split(time, '.');
    std::vector<std::string> head = Split(parts.front(), ':');
    return {Piece(head, 0, time), Piece(head, 1, time), Piece(parts, 1, time)};
}

void LogFailure(std::string_view source) { engine::Log::Info("【例外】:" + std::string(source)); }

}  // namespace courselabels
