#pragma once

#include <string>

namespace engine {

// A failure that ends the run with a one-line message and an exit code (2 bad usage or input, 1 runtime).
struct RunError {
    int code;
    std::string message;
};

}  // namespace engine
