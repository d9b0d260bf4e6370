/*
 * Initialises the ad client, then creates and loads a banner with either the test or the
 * configured identifiers. The banner is kept so that SetHide can take it down.
 */
#include "online/AdMobManager.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/AdClient.h"

void AdMobManager::OnStart() {
    gameObject().world().Service<engine::AdClient>().Initialize(isTEST ? APP_ID_TEST : appId);
    RequestBanner();
}

void AdMobManager::SetHide() {
    // bannerView is null until OnStart has run.
    if (!bannerView) throw std::logic_error("AdMobManager.SetHide: no banner before the first frame");
    bannerView->Hide();
    bannerView->Destroy();
}

void AdMobManager::RequestBanner() {
    auto& ads = gameObject().world().Service<engine::AdClient>();
    bannerView = ads.CreateBanner(isTEST ? ADDUNIT_ID_TEST : adUnitId, engine::kStandardBanner, gravity);
    bannerView->Load(engine::AdRequest{});
}
