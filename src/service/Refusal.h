#pragma once

#include <stdexcept>

namespace service {

// A request the service turns down for what it asks (a bad name, an unknown board, a damaged cursor), with
// the reason, which may be shown to whoever asked.
class Refusal : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace service
