#pragma once

#include <string>
#include <unordered_map>

// The game's on-screen texts in English, by the text the game shows.
std::unordered_map<std::string, std::string> EnglishTexts();
