#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The number formats of the game's texts, as its original runtime writes them.
//
// Patterns are digit placeholders: "0" (whole number), "00" (at least two digits), "0.000" (three decimals).
// Rounding is decimal and halves go away from zero (12.5 → "13"); a float is first taken to its 7 significant
// digits and a double to 15, so 0.125f gives "0.13" with "0.00". A result that rounds to zero has no sign.
std::string FormatNumber(double value, std::string_view pattern);
std::string FormatNumber(float value, std::string_view pattern);
std::string FormatNumber(int64_t value, std::string_view pattern);
std::string FormatNumber(int value, std::string_view pattern);

// The general format: the shortest of fixed or exponent notation with up to 7 (float) or 15 (double)
// significant digits, trailing zeros dropped: 123.456, 0.1, 1E-05, 1.234568E+07.
std::string FormatGeneral(float value);
std::string FormatGeneral(double value);

// "True" or "False".
std::string FormatBool(bool value);

}  // namespace engine
