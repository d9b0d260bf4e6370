/*
 * Builds the log lines as strings and leaves writing them to the caller. Touch and Flick take the
 * handler's name because several handlers share them, while Swipe has its name fixed in the
 * format.
 */
#include "screens/TouchLog.h"

#include <fmt/format.h>

#include "platform/core/NumberFormat.h"

using engine::FormatGeneral;
using engine::FormatNumber;

namespace touchlog {

std::string Touch(std::string_view handler, const CustomInput& input) {
    return fmt::format("{0} X={1} Y={2}", handler, FormatGeneral(input.ScreenPosition.x),
                       FormatGeneral(input.ScreenPosition.y));
}

std::string Swipe(const CustomInput& input) {
    return fmt::format("OnSwipe Pos[{0},{1}] Move[{2},{3}]", FormatNumber(input.ScreenPosition.x, "0"),
                       FormatNumber(input.ScreenPosition.y, "0"), FormatNumber(input.DeltaPosition.x, "0"),
                       FormatNumber(input.DeltaPosition.y, "0"));
}

std::string Flick(std::string_view handler, const FlickEventArgs& e) {
    // The direction goes in as text, the numbers with three decimals: an elapsed time of 0.1333
    // reads 0.133.
    return fmt::format("{0} [{1}] Speed[{2}] Accel[{3}] ElapseTime[{4}]", handler, ToString(e.Direction()),
                       FormatNumber(e.Speed(), "0.000"), FormatNumber(e.Acceleration(), "0.000"),
                       FormatNumber(e.ElapsedTime(), "0.000"));
}

}  // namespace touchlog
