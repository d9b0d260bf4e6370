/*
 * Reads decimal integers strictly: the whole text apart from outer blanks must be the number.
 * ParseInt32 goes through ParseInt64 and narrows the result, so both accept the same forms.
 */
#include "common/ParseDecimal.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

int64_t ParseInt64(std::string_view text) {
    std::string_view digits = Trim(text);
    bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // Requires a digit right after the one sign, so "", "-", "+-5" and "- 5" are all rejected.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        throw std::invalid_argument("not a decimal number: '" + std::string(text) + "'");
    // The magnitude of the smallest value does not fit the signed type, so read it unsigned.
    uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // On overflow from_chars still moves past all the digits, so a long number with a letter
    // behind it is reported as malformed, not as out of range.
    if (end != digits.data() + digits.size())
        throw std::invalid_argument("not a decimal number: '" + std::string(text) + "'");
    constexpr uint64_t kMax = std::numeric_limits<int64_t>::max();
    // A negative number may be one larger in magnitude: 9223372036854775808 is accepted only with
    // a minus.
    if (error == std::errc::result_out_of_range || magnitude > kMax + (negative ? 1 : 0))
        throw std::out_of_range("number out of range: '" + std::string(text) + "'");
    // Negating while still unsigned wraps instead of overflowing, which lets the smallest value
    // through.
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

int32_t ParseInt32(std::string_view text) {
    int64_t value = ParseInt64(text);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw std::out_of_range("number out of range: '" + std::string(text) + "'");
    return static_cast<int32_t>(value);
}
