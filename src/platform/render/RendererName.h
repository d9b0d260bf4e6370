#pragma once

#include <string>

namespace engine {

// What draws the current GL context: the driver's renderer string, or in the browser the unmasked one where
// the browser tells it (WebGL's own string names only the browser).
std::string RendererName();

}  // namespace engine
