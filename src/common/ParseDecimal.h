#pragma once

#include <cstdint>
#include <string_view>

// Reads stored and shown numbers the way the game's texts were written: optional blanks around, an optional
// sign, then decimal digits. Anything else, or a value out of range, throws std::invalid_argument or
// std::out_of_range.
int32_t ParseInt32(std::string_view text);
int64_t ParseInt64(std::string_view text);
