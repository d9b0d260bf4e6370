#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/TextLabel.h"

// Label look-ups and the failure line shared by the course's components.
namespace courselabels {

// The label of the active object of that name; throws when there is no such object, and gives an empty
// reference for an object without a label.
engine::Ref<engine::TextLabel> FindLabel(const std::string& name);

// The label itself; throws for an empty reference.
engine::TextLabel& Label(const engine::Ref<engine::TextLabel>& label);

// Splits a stored time MM:SS.HH into the three labels, minutes first. Throws on a text without its separators
// or an empty label; the labels set before the failure keep their new text.
void ShowBestTime(const std::string& time, const engine::Ref<engine::TextLabel>& min,
                  const engine::Ref<engine::TextLabel>& sec, const engine::Ref<engine::TextLabel>& msec);

// The minutes, seconds and hundredths texts of a time MM:SS.HH; throws on a text without its separators.
std::vector<std::string> SplitTime(const std::string& time);

// "【例外】:" followed by where the failure arose.
void LogFailure(std::string_view source);

}  // namespace courselabels
