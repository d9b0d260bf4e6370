/*
 * Formats numbers by rounding their decimal digits as text, not their binary value. ToDecimal cuts
 * a value to 7 or 15 significant digits; Fixed then lays those digits out by a placeholder
 * pattern, and General chooses between plain and exponent notation. WholeNearby is a shortcut for
 * small whole-number output and must agree with the long way in Fixed. Integers skip the decimal
 * step and are only padded.
 */
#include "platform/core/NumberFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace engine {
namespace {

struct Pattern {
    int integerDigits = 0;
    int decimals = 0;
};

// Counts the zeros on each side of the point: "00.000" gives 2 and 3. Any other character, a
// second point included, throws.
Pattern ParsePattern(std::string_view pattern) {
    Pattern p;
    bool afterPoint = false;
    for (char c : pattern) {
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c == '0') {
            (afterPoint ? p.decimals : p.integerDigits)++;
        } else {
            throw std::invalid_argument("unsupported number pattern '" + std::string(pattern) + "'");
        }
    }
    return p;
}

// Significant digits of |value| and the power of ten of the first one: value = 0.DIGITS × 10^(exponent + 1).
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// fmt rather than printf: under wasm the C library's printf works in software long doubles, and the
// countdown formats three numbers a frame.
Decimal ToDecimal(double magnitude, int significant) {
    // For example 0.125 with 7 digits prints as 1.250000e-01, giving digits 1250000 and exponent
    // -1. fmt has already carried any rounding into the exponent.
    Decimal d;
    std::string text = fmt::format("{:.{}e}", magnitude, significant - 1);
    size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') d.digits += text[i];
    }
    d.exponent = std::stoi(text.substr(e + 1));
    return d;
}

// Whole numbers below a thousand whose fraction is clearly off a half round the same from the value itself as
// from its decimal digits: the countdown's hundredths, every frame, without the trip through text.
std::optional<std::string> WholeNearby(double value, const Pattern& p) {
    double magnitude = std::fabs(value);
    // The negated comparison also turns away NaN.
    if (p.decimals > 0 || !(magnitude < 1000.0)) return std::nullopt;
    double whole = std::floor(magnitude);
    double fraction = magnitude - whole;
    // Below a thousand, 7 significant digits leave at least four decimals, so cutting to them
    // moves the value by at most 0.00005. Outside this margin that cannot carry it across the
    // half; inside it the digits decide.
    if (std::fabs(fraction - 0.5) < 1e-3) return std::nullopt;
    auto n = static_cast<int>(whole) + (fraction > 0.5 ? 1 : 0);
    // Zero starts as no digits, so that the pattern alone sets the padding: "00" gives 00, and an
    // empty pattern falls back to a single 0 below.
    std::string digits = n == 0 ? std::string() : std::to_string(n);
    if (static_cast<int>(digits.size()) < p.integerDigits)
        digits.insert(0, static_cast<size_t>(p.integerDigits) - digits.size(), '0');
    if (digits.empty()) digits = "0";
    // The sign depends on the rounded number, so -0.3 gives 0 and not -0.
    return (value < 0 && n != 0 ? "-" : "") + digits;
}

std::string Fixed(double value, std::string_view pattern, int significant) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    Pattern p = ParsePattern(pattern);
    if (auto nearby = WholeNearby(value, p)) return *nearby;
    bool negative = value < 0;
    Decimal d = ToDecimal(std::fabs(value), significant);
    // Digits before the point come first; pad so that every place up to the last decimal exists.
    int integerPlaces = d.exponent + 1;
    std::string digits = d.digits;
    // Below 0.1 the zeros after the point are missing from the digits: 0.05 has exponent -2, so
    // one zero goes in front and the digits read 05.
    if (integerPlaces <= 0) {
        digits.insert(0, static_cast<size_t>(-integerPlaces), '0');
        integerPlaces = 0;
    }
    // Digits that survive; the one just after them decides the rounding. 12.5 with "0" keeps 12,
    // sees the 5 and becomes 13.
    size_t keep = static_cast<size_t>(integerPlaces) + static_cast<size_t>(p.decimals);
    if (digits.size() < keep) digits.append(keep - digits.size(), '0');
    bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        int i = static_cast<int>(keep) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran off the front: 9.99 with "0.0" keeps 99, turns it into 00 and then 100,
        // and with one more integer place reads 10.0. It also covers keep being 0, where 0.5 with
        // "0" becomes 1.
        if (i < 0) {
            digits.insert(0, "1");
            ++integerPlaces;
        }
    }
    std::string integer = digits.substr(0, static_cast<size_t>(integerPlaces));
    std::string fraction = digits.substr(static_cast<size_t>(integerPlaces));
    size_t firstNonZero = integer.find_first_not_of('0');
    // Leading zeros go first, so the padding below depends on the pattern alone: 0.5 gives .5 with
    // ".0" and 0.5 with "0.0".
    integer = firstNonZero == std::string::npos ? "" : integer.substr(firstNonZero);
    if (static_cast<int>(integer.size()) < p.integerDigits)
        integer.insert(0, static_cast<size_t>(p.integerDigits) - integer.size(), '0');
    if (integer.empty() && fraction.empty()) integer = "0";
    // Judged after rounding, so -0.004 with "0.00" comes out as 0.00.
    bool zero = integer.find_first_not_of('0') == std::string::npos &&
                fraction.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !zero) ? "-" : "";
    out += integer;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string General(double value, int significant) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Handled apart because the trimming below needs a nonzero digit to stop at; this also drops
    // the sign of a negative zero.
    if (value == 0) return "0";
    Decimal d = ToDecimal(std::fabs(value), significant);
    size_t last = d.digits.find_last_not_of('0');
    std::string digits = d.digits.substr(0, last + 1);
    std::string out = value < 0 ? "-" : "";
    // Plain notation from 0.0001 up to as many integer digits as are significant: a float of
    // 1234567 stays plain, while 12345678 becomes 1.234568E+07.
    if (d.exponent > -5 && d.exponent < significant) {
        if (d.exponent < 0) {
            // 0.00012 has exponent -4, so three zeros stand between the point and 12.
            out += "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + digits;
        } else {
            size_t integerPlaces = static_cast<size_t>(d.exponent) + 1;
            if (digits.size() <= integerPlaces) {
                // Puts back zeros trimmed from the integer part: 100 is left with digit 1 and gets
                // two zeros again.
                out += digits + std::string(integerPlaces - digits.size(), '0');
            } else {
                out += digits.substr(0, integerPlaces) + "." + digits.substr(integerPlaces);
            }
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char exponent[16];
    // At least two exponent digits, more when needed: E-05, E+308.
    std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return out + exponent;
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) { return Fixed(value, pattern, 15); }
// Widening 0.1f to double shows digits past the float's precision; 7 significant digits cut them
// off again.
std::string FormatNumber(float value, std::string_view pattern) { return Fixed(value, pattern, 7); }

std::string FormatNumber(int64_t value, std::string_view pattern) {
    Pattern p = ParsePattern(pattern);
    // Negated as unsigned, because the lowest int64_t has no positive counterpart.
    std::string digits =
        std::to_string(value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
    if (static_cast<int>(digits.size()) < p.integerDigits)
        digits.insert(0, static_cast<size_t>(p.integerDigits) - digits.size(), '0');
    if (p.decimals > 0) digits += "." + std::string(static_cast<size_t>(p.decimals), '0');
    return (value < 0 ? "-" : "") + digits;
}

std::string FormatNumber(int value, std::string_view pattern) {
    return FormatNumber(static_cast<int64_t>(value), pattern);
}

std::string FormatGeneral(float value) { return General(value, 7); }
std::string FormatGeneral(double value) { return General(value, 15); }

std::string FormatBool(bool value) { return value ? "True" : "False"; }

}  // namespace engine
