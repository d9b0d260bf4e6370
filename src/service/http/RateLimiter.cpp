#include "service/http/RateLimiter.h"

#include <algorithm>

namespace service {

bool RateLimiter::Take(const std::string& key, int64_t nowMs) {
    std::lock_guard lock(mutex_);
    const auto refill = [&](const Bucket& bucket) {
        return std::min(burst_,
                        bucket.tokens + static_cast<double>(nowMs - bucket.atMs) / 1000.0 * perSecond_);
    };
    // Once a minute, the full buckets go: they hold nothing a new one would not.
    if (nowMs - sweptAtMs_ > 60'000) {
        std::erase_if(buckets_, [&](const auto& entry) { return refill(entry.second) >= burst_; });
        sweptAtMs_ = nowMs;
    }
    auto [at, fresh] = buckets_.try_emplace(key, Bucket{burst_, nowMs});
    Bucket& bucket = at->second;
    if (!fresh) bucket = {refill(bucket), nowMs};
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

}  // namespace service
