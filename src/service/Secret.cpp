/*
 * Makes random tokens as base64url text and compares secret texts. RandomToken first fills all its
 * bytes from the system's source, then encodes them, so a failing source throws before there is
 * any text.
 */
#include "service/Secret.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace service {

std::string RandomToken(size_t bytes) {
    std::vector<uint8_t> random(bytes);
    // getentropy gives at most 256 bytes a call.
    for (size_t at = 0; at < bytes; at += 256) {
        const size_t chunk = std::min<size_t>(256, bytes - at);
        if (getentropy(random.data() + at, chunk) != 0) {
            throw std::runtime_error(std::string("no random source: ") + std::strerror(errno));
        }
    }
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    uint32_t buffer = 0;
    int bits = 0;
    for (uint8_t byte : random) {
        // Bits already written out run off the top of the unsigned buffer harmlessly; at most 4
        // unwritten ones wait for the next byte.
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text += kAlphabet[(buffer >> bits) & 63];
        }
    }
    // The single byte 0xFF gives 63 in the loop, then its last 2 bits move up by 4 to make 48:
    // "_w".
    if (bits > 0) text += kAlphabet[(buffer << (6 - bits)) & 63];
    return text;
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // volatile keeps the compiler from stopping at the first difference.
    volatile uint8_t difference = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        difference = difference | static_cast<uint8_t>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace service
