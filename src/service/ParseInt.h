#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace service {

// A whole text as a decimal integer; none for anything else (blanks, signs other than '-', trailing text).
inline std::optional<int64_t> ParseInt(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace service
