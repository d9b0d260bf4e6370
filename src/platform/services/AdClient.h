#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"
#include "platform/services/AdBanner.h"
#include "platform/services/AdInterstitial.h"
#include "platform/services/DeferredCalls.h"

namespace engine {

class World;

// What the stand-in's house ads advertise: the game's own name and one line about it.
struct HouseAd {
    std::string name;
    std::string line;
};

// The ad network client as a local stand-in for house ads. Loads complete on a later frame, or fail with
// `failLoads`; events arrive on the main thread. While an interstitial is shown the world's clock is held.
// The client keeps every ad it made until the ad is destroyed, whoever else still holds it.
class AdClient : public Subsystem {
  public:
    static constexpr int kOrder = kOrderServices;

    explicit AdClient(World& world);

    // Makes every load fail (`--ads fail`).
    bool failLoads = false;
    HouseAd houseAd;

    void Initialize(const std::string& appId);
    // The identifier of the last initialisation; empty before the first.
    const std::string& appId() const { return appId_; }
    std::shared_ptr<AdBanner> CreateBanner(const std::string& adUnitId, AdSize size, BannerPosition position);
    std::shared_ptr<AdInterstitial> CreateInterstitial(const std::string& adUnitId);

    // The ads not destroyed, in creation order; an interstitial moves to the end when it is shown.
    const std::vector<std::shared_ptr<AdBanner>>& banners() const { return banners_; }
    const std::vector<std::shared_ptr<AdInterstitial>>& interstitials() const { return interstitials_; }
    // What the renderer draws above the game: the shown banners, then the interstitial on top, if any.
    std::vector<const AdBanner*> ShownBanners() const;
    const AdInterstitial* ShownInterstitial() const;

    // A shown interstitial takes all input; a press on it, Space, Enter, Escape or the gamepad's A, B or
    // Start closes it at the end of the frame.
    void BeginFrame() override;
    void LateFrame(float deltaTime) override;

  private:
    friend class AdBanner;
    friend class AdInterstitial;

    int64_t frame() const;
    void Later(std::function<void()> call);
    void Forget(const AdBanner& banner);
    void Forget(const AdInterstitial& interstitial);
    void BringToFront(const AdInterstitial& interstitial);
    std::shared_ptr<AdInterstitial> TopShown() const;
    void HoldClockWhileShown();

    World& world_;
    std::string appId_;
    std::vector<std::shared_ptr<AdBanner>> banners_;
    std::vector<std::shared_ptr<AdInterstitial>> interstitials_;
    DeferredCalls loads_;
    bool closeRequested_ = false;
};

}  // namespace engine
