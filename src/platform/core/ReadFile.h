#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Reads a whole file (close-on-exec) into `text`, refusing one larger than `maxBytes` (whole MiB) so that an
// endless source such as /dev/zero ends; the reason ("Is a directory") when it cannot.
std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes, std::string& text);

}  // namespace engine
