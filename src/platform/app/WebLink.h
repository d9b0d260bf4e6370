#pragma once

#include <string>

namespace engine {

// The address a web browser opens for a link: a store link of the phone's app market becomes the store's web
// page for the same search or app, since only the market app itself answers market://. Others stay as they
// are.
std::string WebLink(const std::string& link);

}  // namespace engine
