#pragma once

#include <string_view>

// Writes "【例外】:" followed by where a caught failure arose.
void LogFailure(std::string_view source);
