#pragma once

// The common base of every event argument the touch manager raises.
class EventArgs {
  public:
    virtual ~EventArgs() = default;
};
