#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

// std::from_chars, also for floating-point numbers where the C++ library lacks them (the browser build's):
// there strtod reads them, with its extras (leading blanks, a plus sign, hexadecimal) turned away.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        const std::string text(first, last);
        if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])) ||
            text.find_first_of("xX") != std::string::npos) {
            return {first, std::errc::invalid_argument};
        }
        char* stop = nullptr;
        errno = 0;
        T number;
        if constexpr (std::is_same_v<T, float>) {
            number = std::strtof(text.c_str(), &stop);
        } else {
            number = std::strtod(text.c_str(), &stop);
        }
        if (stop == text.c_str()) return {first, std::errc::invalid_argument};
        const char* ptr = first + (stop - text.c_str());
        if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
        value = number;
        return {ptr, std::errc()};
    } else {
        return std::from_chars(first, last, value);
    }
}

}  // namespace engine
