#pragma once

#include <string>

namespace engine {

// What the game asks of the page it runs in (browser build only).
// Opens a link in a new tab.
void OpenLinkInNewTab(const std::string& link);

}  // namespace engine
