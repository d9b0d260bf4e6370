#pragma once

#include <optional>
#include <string>

namespace engine {

// Writes the frame just drawn (the back buffer, before it is presented) as an RGB PNG; the reason if the
// file cannot be written whole.
std::optional<std::string> SaveScreenshot(const std::string& path, int width, int height);

}  // namespace engine
