#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace service {

// Token buckets by key (an address, a token's account): `burst` requests at once, then `perSecond`.
// Thread-safe. Keys that have been idle long enough to be full again are forgotten, so the table stays small.
class RateLimiter {
  public:
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

    // Takes one request from `key`'s bucket at `nowMs` (a steady clock); false when it is empty.
    bool Take(const std::string& key, int64_t nowMs);

  private:
    struct Bucket {
        double tokens;
        int64_t atMs;
    };

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    int64_t sweptAtMs_ = 0;
};

}  // namespace service
