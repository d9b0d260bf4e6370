#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/TextLabel.h"

// Splits a time text MM:SS.HH at its separators into three labels, minutes first; "--:--.--" shows "--" in
// each. Throws on a text without its separators or an empty label; the labels set before the failure keep
// their new text.
void ShowTimeText(const std::string& time, const engine::Ref<engine::TextLabel>& min,
                  const engine::Ref<engine::TextLabel>& sec, const engine::Ref<engine::TextLabel>& msec);
