/*
 * Rewrites an app market link as the matching web store address, and returns other links
 * unchanged.
 */
#include "platform/app/WebLink.h"

#include <string_view>

namespace engine {
namespace {

constexpr std::string_view kMarket = "market://";
constexpr std::string_view kStore = "https://play.google.com/store/";

bool StartsWith(const std::string& text, std::string_view prefix) {
    // A text shorter than the prefix compares unequal, so it needs no length check.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string WebLink(const std::string& link) {
    if (!StartsWith(link, kMarket)) return link;
    const std::string rest = link.substr(kMarket.size());
    if (StartsWith(rest, "details?")) return std::string(kStore) + "apps/" + rest;
    // Searches on the web list apps only when asked to.
    if (StartsWith(rest, "search?")) return std::string(kStore) + rest + "&c=apps";
    // Market links of another form lead to the general apps page.
    return std::string(kStore) + "apps";
}

}  // namespace engine
