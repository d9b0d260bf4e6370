#pragma once

#include <string>
#include <string_view>

namespace service {

// `bytes` bytes from the operating system's random source (getentropy; the browser's crypto in the web
// build), as unpadded base64url. Throws when the source fails: a token is never made from weaker randomness.
std::string RandomToken(size_t bytes);

// Equal texts, in a time that depends on their lengths only.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace service
