/*
 * Runs a full-screen ad from load to close and calls the game's handlers on the way. The client
 * calls FinishLoad and Close; Show works once per completed load.
 */
#include "platform/services/AdInterstitial.h"

#include "platform/services/AdClient.h"

namespace engine {

AdInterstitial::AdInterstitial(AdClient& client, std::string adUnitId)
    : client_(client), adUnitId_(std::move(adUnitId)) {}

void AdInterstitial::Load(const AdRequest&) {
    if (state_ == State::Destroyed) return;
    state_ = State::Loading;
    client_.Later([interstitial = weak_from_this(), success = !client_.failLoads] {
        if (auto loaded = interstitial.lock()) loaded->FinishLoad(success);
    });
}

void AdInterstitial::Show() {
    if (state_ != State::Loaded) return;
    state_ = State::Shown;
    // BeginFrame compares this frame with the current one before it accepts a close. The state is
    // set before BringToFront, whose clock check looks for a shown ad.
    shownIn_ = client_.frame();
    client_.BringToFront(*this);
}

void AdInterstitial::Destroy() {
    if (state_ == State::Destroyed) return;
    state_ = State::Destroyed;
    client_.Forget(*this);
}

void AdInterstitial::FinishLoad(bool success) {
    if (state_ != State::Loading) return;
    state_ = success ? State::Loaded : State::Failed;
    // A copy: the handler may register another one while it runs.
    Handler handler = success ? onLoaded_ : onFailedToLoad_;
    if (handler) handler();
}

void AdInterstitial::Close() {
    // Set before the handler runs, so the handler can already load this ad again or destroy it.
    state_ = State::Closed;
    Handler handler = onClosed_;
    if (handler) handler();
}

}  // namespace engine
