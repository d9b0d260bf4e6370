/*
 * Moves a banner through its states and works out where it sits on the screen. Load queues its
 * completion with the client, which calls FinishLoad later; the client lists the banner for
 * drawing while its state is Shown.
 */
#include "platform/services/AdBanner.h"

#include "platform/services/AdClient.h"

namespace engine {

AdBanner::AdBanner(AdClient& client, std::string adUnitId, AdSize size, BannerPosition position)
    : client_(client), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void AdBanner::Load(const AdRequest&) {
    if (state_ == State::Destroyed) return;
    state_ = State::Loading;
    // The outcome is fixed now, so changing failLoads later leaves this load alone. The weak
    // pointer lets the banner go before the call runs.
    client_.Later([banner = weak_from_this(), success = !client_.failLoads] {
        if (auto loaded = banner.lock()) loaded->FinishLoad(success);
    });
}

void AdBanner::Hide() {
    if (state_ != State::Destroyed) state_ = State::Hidden;
}

void AdBanner::Destroy() {
    if (state_ == State::Destroyed) return;
    state_ = State::Destroyed;
    // Must come last: the client may hold the final reference, and then the banner is deleted in
    // this call.
    client_.Forget(*this);
}

ScreenRect AdBanner::FrameOn(glm::vec2 screen) const {
    const glm::vec2 size(static_cast<float>(size_.width), static_cast<float>(size_.height));
    // The space left beside the banner: 320 by 50 on 1280 by 720 leaves 960 by 670, so TopRight
    // starts at (960, 670) and Bottom at (480, 0).
    const glm::vec2 room = screen - size;
    const float left = 0.0f, centre = room.x / 2.0f, right = room.x;
    const float bottom = 0.0f, middle = room.y / 2.0f, top = room.y;
    glm::vec2 origin{centre, middle};
    switch (position_) {
        case BannerPosition::Top:
            origin = {centre, top};
            break;
        case BannerPosition::Bottom:
            origin = {centre, bottom};
            break;
        case BannerPosition::TopLeft:
            origin = {left, top};
            break;
        case BannerPosition::TopRight:
            origin = {right, top};
            break;
        case BannerPosition::BottomLeft:
            origin = {left, bottom};
            break;
        case BannerPosition::BottomRight:
            origin = {right, bottom};
            break;
        case BannerPosition::Center:
            break;
    }
    return {origin, size};
}

void AdBanner::FinishLoad(bool success) {
    // A banner hidden or destroyed while loading stays that way.
    if (state_ == State::Loading) state_ = success ? State::Shown : State::Failed;
}

}  // namespace engine
