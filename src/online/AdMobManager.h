#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdBanner.h"

// Initialises the ad network client and shows a banner from the first frame of its scene; the title screen
// hides it when it leaves.
class AdMobManager : public engine::Component {
    ENGINE_COMPONENT(AdMobManager)
  public:
    std::string appId;
    std::string adUnitId;
    // Use the ad network's published test identifiers instead of appId and adUnitId.
    bool isTEST = false;
    engine::BannerPosition gravity = engine::BannerPosition::Top;
    static constexpr const char* APP_ID_TEST = "ca-app-pub-3940256099942544~3347511713";
    static constexpr const char* ADDUNIT_ID_TEST = "ca-app-pub-3940256099942544/6300978111";

    void OnStart() override;
    // Hides and destroys the banner; nothing shows it again in this scene.
    void SetHide();

  private:
    void RequestBanner();

    std::shared_ptr<engine::AdBanner> bannerView;
};
