#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// FNV-1a, 64 bits: a digest that finds damage and tells contents apart, not one that withstands an attacker.
constexpr uint64_t Fnv1a64(std::string_view bytes, uint64_t hash = 0xcbf29ce484222325ULL) {
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Sixteen lower-case hex digits.
std::string HexDigest(uint64_t hash);

}  // namespace engine
