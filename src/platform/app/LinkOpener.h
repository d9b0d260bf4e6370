#pragma once

#include <string>

namespace engine {

// The desktop's opener of links.
inline constexpr const char* kDesktopOpener = "xdg-open";

// Starts `opener` with `link` as its one argument, never through a shell, and does not wait for it. When the
// opener cannot be started, logs one warning naming the link and the reason, and returns false.
bool OpenLink(const std::string& opener, const std::string& link);

}  // namespace engine
