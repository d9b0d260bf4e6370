#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace service {

// SHA-256 (FIPS 180-4). The browser build has no crypto library, and the embedded service must hash
// tokens as the server does.
std::array<uint8_t, 32> Sha256(std::string_view data);
// The digest as 64 lowercase hexadecimal digits.
std::string Sha256Hex(std::string_view data);

}  // namespace service
