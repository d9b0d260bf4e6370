/*
 * Takes checkpoint names apart at their underscores, for a number to count with and a caption to
 * show.
 */
#include "common/CheckPointName.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/ParseDecimal.h"

int32_t CheckPointNumber(std::string_view checkPointName) {
    size_t start = checkPointName.find('_');
    if (start == std::string_view::npos)
        throw std::invalid_argument("checkpoint name '" + std::string(checkPointName) + "' has no number");
    size_t end = checkPointName.find('_', start + 1);
    // "CheckPoint_7_a" has underscores at 10 and 12, so one character, "7", is read. "CheckPoint_"
    // leaves an empty piece, which ParseInt32 rejects.
    return ParseInt32(
        checkPointName.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
}

std::string CheckPointCaption(std::string checkPointName) {
    std::replace(checkPointName.begin(), checkPointName.end(), '_', ' ');
    return checkPointName;
}
