#pragma once

namespace engine {

// While it lives, what is written to the process's stderr goes nowhere. Audio back ends that find no sound
// card print their own complaints there; the game says it once, in its own words.
class QuietStderr {
  public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace engine
