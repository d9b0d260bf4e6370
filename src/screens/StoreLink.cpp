#include "screens/StoreLink.h"

#include <fmt/format.h>

namespace {

// The characters a link carries as they are; every other byte is written %XX.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string StoreLink(const std::string& publisherName) {
    std::string link = "market://search?q=pub:";
    for (unsigned char c : publisherName) {
        link += Unreserved(c) ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    return link;
}
