/*
 * Checks the banner and interstitial managers by what they leave in the ad client: the app id, the
 * banners, and the interstitials with their states. A request creates its ad at once, but loading
 * takes until a later frame, so the tests request, run frames and then look. Failed loads are
 * switched on at the client, and closing a shown ad is fed in as input.
 */
#include <gtest/gtest.h>

#include "online/AdMobManager.h"
#include "online/AdMobManager_Interstitial.h"
#include "platform/services/AdClient.h"
#include "services/ServicesWorld.h"

using engine::AdBanner;
using engine::AdClient;
using engine::AdInterstitial;

namespace {

constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";

AdMobManager& AddBanner(engine::World& world, bool isTEST) {
    // The fields are filled after AddComponent but before a frame runs, so the manager finds them
    // when it makes its banner in the frames that follow.
    auto& manager = world.CreateObject("ManagerAdMob").AddComponent<AdMobManager>();
    manager.appId = "app~game";
    manager.adUnitId = "app/banner";
    manager.isTEST = isTEST;
    manager.gravity = engine::BannerPosition::BottomRight;
    return manager;
}

class AdMobManagerTest : public ::testing::Test {
  protected:
    AdClient& ads() { return t.world.Service<AdClient>(); }

    AdMobManager_Interstitial& Interstitials(bool isTEST) {
        auto& manager =
            t.world.CreateObject("ManagerAdMob_Interstitial").AddComponent<AdMobManager_Interstitial>();
        manager.apiKey = "app/interstitial";
        manager.isTEST = isTEST;
        return manager;
    }
    // The interstitial the client holds for a unit; null once destroyed.
    std::shared_ptr<AdInterstitial> Held(size_t index) {
        const auto& held = ads().interstitials();
        // An index past the end gives null, so check the result before using it when the ad may
        // already be gone.
        return index < held.size() ? held[index] : nullptr;
    }

    ServicesWorld t;
};

TEST_F(AdMobManagerTest, BannerUsesTheTestIdentifiersOnlyWhenIsTestIsSet) {
    struct Case {
        bool isTEST;
        const char* appId;
        const char* unit;
    };
    for (const Case& c : {Case{false, "app~game", "app/banner"},
                          Case{true, AdMobManager::APP_ID_TEST, AdMobManager::ADDUNIT_ID_TEST}}) {
        // Each case needs its own world, because the client keeps the app id and the banners it is
        // given. With a shared one, the second case would find two banners.
        ServicesWorld world;
        AddBanner(world.world, c.isTEST);
        world.Frames(3);
        auto& client = world.world.Service<AdClient>();
        EXPECT_EQ(client.appId(), c.appId);
        ASSERT_EQ(client.ShownBanners().size(), 1u);
        const AdBanner& banner = *client.ShownBanners()[0];
        EXPECT_EQ(banner.adUnitId(), c.unit);
        EXPECT_EQ(banner.position(), engine::BannerPosition::BottomRight);
        EXPECT_EQ(banner.size().width, 320);
        EXPECT_EQ(banner.size().height, 50);
    }
}

TEST_F(AdMobManagerTest, SetHideHidesAndDestroysTheBanner) {
    auto& manager = AddBanner(t.world, false);
    t.Frames(3);
    // Taken before SetHide, which empties the client's list; the banner's final state is read
    // through this pointer.
    auto banner = ads().banners().at(0);
    manager.SetHide();
    EXPECT_EQ(banner->state(), AdBanner::State::Destroyed);
    EXPECT_TRUE(ads().banners().empty());
}

TEST_F(AdMobManagerTest, InterstitialTestFlagPicksTheTestUnitAndLeavesTheBannerAlone) {
    AddBanner(t.world, false);
    auto& interstitials = Interstitials(true);
    t.Frames(1);
    interstitials.SetInterstitial();
    EXPECT_TRUE(t.log->Contains("AdMob:テスト"));
    // No frame has run since the request, so the interstitial is created, with its unit chosen,
    // inside SetInterstitial.
    EXPECT_EQ(Held(0)->adUnitId(), kTestInterstitial);
    EXPECT_EQ(ads().appId(), "app~game");
    EXPECT_EQ(ads().banners().at(0)->adUnitId(), "app/banner");

    // The flag is read again at each request, so changing it affects the next interstitial only.
    // The first one is still held, which puts the new one at index 1.
    interstitials.isTEST = false;
    interstitials.SetInterstitial();
    EXPECT_EQ(t.log->Texts().back(), "AdMob:広告");
    EXPECT_EQ(Held(1)->adUnitId(), "app/interstitial");
}

TEST_F(AdMobManagerTest, LoadedInterstitialIsShownAtOnceAndDestroyedWhenClosed) {
    auto& manager = Interstitials(false);
    t.Frames(1);
    // The request is made inside a frame and the load arrives in the next one, which also shows
    // the ad without a further call to the manager.
    t.InFrame([&] { manager.SetInterstitial(); });
    auto ad = Held(0);
    t.Frames(1);
    EXPECT_EQ(ad->state(), AdInterstitial::State::Shown);
    EXPECT_EQ(ads().ShownInterstitial(), ad.get());
    t.FrameWith(kAdClose.feed);
    EXPECT_EQ(ad->state(), AdInterstitial::State::Destroyed);
    EXPECT_EQ(ads().ShownInterstitial(), nullptr);
}

TEST_F(AdMobManagerTest, FailedLoadLogsErrAndDestroysTheInterstitial) {
    // Set before the request, so that the load started below is the one that fails.
    ads().failLoads = true;
    auto& manager = Interstitials(false);
    t.Frames(1);
    manager.SetInterstitial();
    auto ad = Held(0);
    // The failure is reported while these frames run, not inside SetInterstitial.
    t.Frames(2);
    EXPECT_EQ(t.log->Texts().back(), "err!");
    EXPECT_EQ(ad->state(), AdInterstitial::State::Destroyed);
}

TEST_F(AdMobManagerTest, SecondRequestBeforeTheFirstHasLoadedTakesOverItsEvents) {
    auto& manager = Interstitials(false);
    t.Frames(1);
    t.InFrame([&] { manager.SetInterstitial(); });
    auto first = Held(0);
    // The first loads in this frame and shows the second, which is still loading: nothing is shown.
    t.InFrame([&] { manager.SetInterstitial(); });
    auto second = Held(1);
    EXPECT_EQ(first->state(), AdInterstitial::State::Loaded);
    EXPECT_EQ(ads().ShownInterstitial(), nullptr);
    // Now the second one's own load arrives, and that shows it.
    t.Frames(1);
    EXPECT_EQ(ads().ShownInterstitial(), second.get());
    t.FrameWith(kAdClose.feed);
    EXPECT_EQ(second->state(), AdInterstitial::State::Destroyed);
    // The manager acts on its latest interstitial, so closing destroys the second. The first is
    // never shown or destroyed: it stays loaded in the client and keeps index 0.
    EXPECT_EQ(first->state(), AdInterstitial::State::Loaded);
    EXPECT_EQ(Held(0), first);
}

TEST_F(AdMobManagerTest, AutoShowRequestsAnInterstitialAtStart) {
    for (bool autoShow : {false, true}) {
        ServicesWorld world;
        world.world.CreateObject("ManagerAdMob_Interstitial")
            .AddComponent<AdMobManager_Interstitial>()
            .autoShow = autoShow;
        // Three frames leave time for the start, the load and the showing. With autoShow off the
        // same frames must show nothing.
        world.Frames(3);
        EXPECT_EQ(world.world.Service<AdClient>().ShownInterstitial() != nullptr, autoShow);
    }
}

}  // namespace
