/*
 * Cuts a time text at its separators and writes the pieces to three labels as they are, with no
 * check for digits, so "--:--.--" can be shown too.
 */
#include "common/TimeLabels.h"

#include <stdexcept>
#include <vector>

#include "common/Lookup.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The rest is added even when empty, so there is always at least one piece and front() is
    // valid for an empty text.
    pieces.push_back(text.substr(start));
    return pieces;
}

const std::string& Piece(const std::vector<std::string>& pieces, size_t index, const std::string& time) {
    if (index >= pieces.size()) throw std::out_of_range("time '" + time + "' lacks a separator");
    return pieces[index];
}

}  // namespace

void ShowTimeText(const std::string& time, const engine::Ref<engine::TextLabel>& min,
                  const engine::Ref<engine::TextLabel>& sec, const engine::Ref<engine::TextLabel>& msec) {
    // "01:23.45" splits into "01:23" and "45", and the first of these into "01" and "23". The
    // labels are filled in turn, so "12:34" sets minutes and seconds before the absent hundredths
    // throw.
    std::vector<std::string> parts = Split(time, '.');
    std::vector<std::string> head = Split(parts.front(), ':');
    lookup::Required(min, "minutes label").text = Piece(head, 0, time);
    lookup::Required(sec, "seconds label").text = Piece(head, 1, time);
    lookup::Required(msec, "hundredths label").text = Piece(parts, 1, time);
}
