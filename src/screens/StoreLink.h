#pragma once

#include <string>

// The store page of a publisher's games: "market://search?q=pub:" followed by the name, percent-encoded so
// that blanks and non-ASCII letters survive as one link.
std::string StoreLink(const std::string& publisherName);
