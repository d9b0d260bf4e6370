#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The number in a checkpoint object's name: the second "_"-separated piece, in decimal ("CheckPoint_7" and
// "CheckPoint_07" give 7). Throws std::invalid_argument or std::out_of_range when there is none.
int32_t CheckPointNumber(std::string_view checkPointName);

// A checkpoint's name as the screens show it, "_" turned into " ": "CheckPoint 7".
std::string CheckPointCaption(std::string checkPointName);
