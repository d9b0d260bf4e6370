#pragma once

#include <string>
#include <string_view>

#include "input/CustomInput.h"
#include "input/FlickEventArgs.h"

// The debug lines that the screens' touch handlers write.
namespace touchlog {

// "OnTouchStart X=120 Y=400.5": the sample's screen position in the general number format.
std::string Touch(std::string_view handler, const CustomInput& input);
// "OnSwipe Pos[120,401] Move[0,-3]": position and movement since the last sample, as whole numbers.
std::string Swipe(const CustomInput& input);
// "OnFlickStart [Up] Speed[812.500] Accel[0.000] ElapseTime[0.133]".
std::string Flick(std::string_view handler, const FlickEventArgs& e);

}  // namespace touchlog
