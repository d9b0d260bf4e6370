#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdInterstitial.h"
#include "platform/services/AdRequest.h"

// Loads a full-screen ad on request and shows it the moment it has loaded.
class AdMobManager_Interstitial : public engine::Component {
    ENGINE_COMPONENT(AdMobManager_Interstitial)
  public:
    std::string apiKey;
    // Request an interstitial before the first frame.
    bool autoShow = false;
    // Use the ad network's published test unit instead of apiKey.
    bool isTEST = false;
    static constexpr const char* INTERSTITIAL_ID_TEST = "ca-app-pub-3940256099942544/1033173712";

    void OnStart() override;
    // Makes, loads and, once loaded, shows a new interstitial; the previous one is left to the client.
    void SetInterstitial();

  private:
    std::shared_ptr<engine::AdInterstitial> interstitial;
    engine::AdRequest request;
};
