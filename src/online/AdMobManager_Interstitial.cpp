#include "online/AdMobManager_Interstitial.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AdClient.h"

void AdMobManager_Interstitial::OnStart() {
    if (autoShow) SetInterstitial();
}

void AdMobManager_Interstitial::SetInterstitial() {
    auto& ads = gameObject().world().Service<engine::AdClient>();
    if (isTEST) {
        interstitial = ads.CreateInterstitial(INTERSTITIAL_ID_TEST);
        engine::Log::Info("AdMob:テスト");
    } else {
        interstitial = ads.CreateInterstitial(apiKey);
        engine::Log::Info("AdMob:広告");
    }
    // The handlers act on the interstitial held when the event arrives: the latest request's, so an earlier
    // one's loaded event shows the latest and the earlier one is never destroyed.
    auto self = engine::RefTo(this);
    interstitial->OnLoaded([self] {
        if (self) self->interstitial->Show();
    });
    interstitial->OnClosed([self] {
        if (self) self->interstitial->Destroy();
    });
    interstitial->OnFailedToLoad([self] {
        engine::Log::Info("err!");
        if (self) self->interstitial->Destroy();
    });
    request = engine::AdRequest{};
    interstitial->Load(request);
}
