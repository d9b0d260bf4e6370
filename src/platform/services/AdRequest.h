#pragma once

namespace engine {

// A request for an ad. The game asks for no keywords, test devices or targeting, so it carries nothing.
struct AdRequest {};

}  // namespace engine
