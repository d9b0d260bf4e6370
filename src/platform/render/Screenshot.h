#pragma once

#include <string>

namespace engine {

// Writes the frame just drawn (the back buffer, before it is presented) as an RGB PNG; false if the file
// cannot be written.
bool SaveScreenshot(const std::string& path, int width, int height);

}  // namespace engine
