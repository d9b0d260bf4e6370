#pragma once

#include <string>

// The preparation's progress: "LOADING…　" with an ideographic space, then done "/" total as given.
std::string LoadingText(const std::string& done, const std::string& total);
