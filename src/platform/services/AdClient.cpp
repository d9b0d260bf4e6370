/*
 * Owns the ads and drives them once per frame. BeginFrame notes a press that should close the top
 * interstitial and captures the input; LateFrame closes the ad, runs the load completions that are
 * due and then settles the clock. The order of interstitials_ decides which shown ad is on top,
 * and the clock is held as long as TopShown finds one. Ads call back through Later, Forget and
 * BringToFront.
 */
#include "platform/services/AdClient.h"

#include <algorithm>
#include <utility>

#include "platform/core/World.h"
#include "platform/services/ScreenClick.h"

namespace engine {
namespace {

constexpr const char* kClientName = "ad client";
// On a phone a full-screen ad takes the game out of the foreground; its clock stops until the ad closes.
constexpr const char* kClockHolder = "interstitial";

bool CloseRequested(const Input& input) {
    const auto& actions = input.actions();
    const bool key = input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::Enter) ||
                     input.GetKeyDown(Key::Escape) || input.GetPadButtonDown(PadButton::A) ||
                     input.GetPadButtonDown(PadButton::B) || input.GetPadButtonDown(PadButton::Start);
    return key || ScreenClicked(input) || std::any_of(actions.begin(), actions.end(), [](const UiAction& a) {
               return a.kind == UiAction::Kind::AdClose;
           });
}

template <class T>
void Erase(std::vector<std::shared_ptr<T>>& ads, const T& ad) {
    // Compares addresses only, since dropping the client's reference may delete the ad.
    ads.erase(std::remove_if(ads.begin(), ads.end(), [&](const auto& held) { return held.get() == &ad; }),
              ads.end());
}

}  // namespace

AdClient::AdClient(World& world) : world_(world) {}

void AdClient::Initialize(const std::string& appId) { appId_ = appId; }

std::shared_ptr<AdBanner> AdClient::CreateBanner(const std::string& adUnitId, AdSize size,
                                                 BannerPosition position) {
    // The ad has to be owned by a shared_ptr from the start, because its Load calls
    // weak_from_this.
    return banners_.emplace_back(std::make_shared<AdBanner>(*this, adUnitId, size, position));
}

std::shared_ptr<AdInterstitial> AdClient::CreateInterstitial(const std::string& adUnitId) {
    return interstitials_.emplace_back(std::make_shared<AdInterstitial>(*this, adUnitId));
}

// The pointers are borrowed from banners_, so use them before a banner can be destroyed.
std::vector<const AdBanner*> AdClient::ShownBanners() const {
    std::vector<const AdBanner*> shown;
    for (const auto& banner : banners_) {
        if (banner->state() == AdBanner::State::Shown) shown.push_back(banner.get());
    }
    return shown;
}

const AdInterstitial* AdClient::ShownInterstitial() const { return TopShown().get(); }

void AdClient::BeginFrame() {
    auto top = TopShown();
    if (!top) return;
    // An ad shown in frame 20 can be closed from frame 21 on, so the press that opened it does not
    // close it too. The press is read before the input is captured.
    closeRequested_ = top->shownIn_ < frame() && CloseRequested(world_.input());
    world_.input().Capture();
}

void AdClient::LateFrame(float) {
    // Held here: the closed handler may destroy it.
    if (auto top = TopShown(); top && std::exchange(closeRequested_, false)) {
        RunGuarded(kClientName, [&] { top->Close(); });
    }
    loads_.RunDue(frame(), kClientName);
    // Comes last because the closed and load handlers above may show or destroy an ad.
    HoldClockWhileShown();
}

void AdClient::HoldClockWhileShown() {
    if (TopShown()) {
        world_.HoldClock(kClockHolder);
    } else {
        world_.ReleaseClock(kClockHolder);
    }
}

int64_t AdClient::frame() const { return world_.frameCount(); }

void AdClient::Later(std::function<void()> call) { loads_.Add(frame(), std::move(call)); }

void AdClient::Forget(const AdBanner& banner) { Erase(banners_, banner); }

void AdClient::Forget(const AdInterstitial& interstitial) {
    // The destroyed ad may have been the one shown, so the clock is settled at once.
    Erase(interstitials_, interstitial);
    HoldClockWhileShown();
}

void AdClient::BringToFront(const AdInterstitial& interstitial) {
    auto it = std::find_if(interstitials_.begin(), interstitials_.end(),
                           [&](const auto& held) { return held.get() == &interstitial; });
    // Moves the ad to the end and keeps the order of the rest: showing A in A, B, C gives B, C, A.
    if (it != interstitials_.end()) std::rotate(it, it + 1, interstitials_.end());
    HoldClockWhileShown();
}

std::shared_ptr<AdInterstitial> AdClient::TopShown() const {
    // Searches from the back, so the ad shown last wins, and the one beneath it comes up when it
    // closes.
    for (auto it = interstitials_.rbegin(); it != interstitials_.rend(); ++it) {
        if ((*it)->state() == AdInterstitial::State::Shown) return *it;
    }
    return nullptr;
}

}  // namespace engine
