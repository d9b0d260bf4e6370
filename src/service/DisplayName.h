#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace service {

// A player's display name: well-formed UTF-8 of 1 to 16 characters, none of them a control character.
// Returns why `name` is not one, or nothing when it is.
std::optional<std::string> DisplayNameFault(std::string_view name);

// `wanted` cut to a valid name (the first 16 characters, controls and broken bytes dropped), or `fallback`
// when nothing of it is left.
std::string ValidDisplayName(std::string_view wanted, std::string_view fallback);

}  // namespace service
