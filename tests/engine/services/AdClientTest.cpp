/*
 * Drives the ad client through simulated frames and checks what its ads do and what the game can
 * still see of the input and the clock. A test creates ads, loads them, runs frames until the load
 * is answered, then shows them and feeds presses. Handlers write into a shared event list, while a
 * probe set before a frame looks at the input from the game's side. Since a press counts only in a
 * frame after the one that showed the ad, many tests run an extra frame between showing and
 * pressing.
 */
#include <gtest/gtest.h>

#include "platform/services/AdClient.h"
#include "services/ServicesWorld.h"

using engine::AdBanner;
using engine::AdClient;
using engine::AdInterstitial;
using engine::BannerPosition;

namespace {

// The world is declared before the reference taken from it, because members are initialised in
// order of declaration.
class AdClientTest : public ::testing::Test {
  protected:
    AdClientTest() : ads(t.world.Service<AdClient>()) {}

    // An interstitial that notes its events in `events`.
    std::shared_ptr<AdInterstitial> Interstitial(const std::string& unit) {
        // The handlers capture the fixture by pointer and the unit name by value, so each event
        // says which ad it came from.
        auto ad = ads.CreateInterstitial(unit);
        ad->OnLoaded([this, unit] { events.push_back(unit + " loaded"); });
        ad->OnClosed([this, unit] { events.push_back(unit + " closed"); });
        ad->OnFailedToLoad([this, unit] { events.push_back(unit + " failed"); });
        return ad;
    }

    ServicesWorld t;
    AdClient& ads;
    std::vector<std::string> events;
};

TEST_F(AdClientTest, InterstitialLoadsOnALaterFrameAndCoversTheScreenOnceShown) {
    auto ad = Interstitial("unit");
    // Showing before the load has no effect and is not remembered: after loading, nothing is shown
    // until Show is called again.
    ad->Show();
    // The load is requested inside a frame, and the answer is not due in that same frame but in
    // the next.
    t.InFrame([&] { ad->Load(engine::AdRequest{}); });
    EXPECT_EQ(ad->state(), AdInterstitial::State::Loading);
    EXPECT_TRUE(events.empty());
    t.Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"unit loaded"});
    EXPECT_EQ(ads.ShownInterstitial(), nullptr);
    ad->Show();
    EXPECT_EQ(ads.ShownInterstitial(), ad.get());
    ad->Destroy();
    EXPECT_EQ(ads.ShownInterstitial(), nullptr);
    // Destroy takes the ad off the client's list even though the test still holds a pointer to it.
    EXPECT_TRUE(ads.interstitials().empty());
}

TEST_F(AdClientTest, ShownInterstitialClosesOnAPressOrAdCloseOfALaterFrame) {
    for (const Press& press : {kMousePress, kTouchPress, kScriptedClick, kAdClose}) {
        events.clear();
        auto ad = Interstitial(press.name);
        ad->Load(engine::AdRequest{});
        t.Frames(2);
        // Press and Show fall in one frame, as when a tap on a game button opens the ad; that tap
        // must not close it as well.
        t.FrameWith([&](engine::Input& in) {
            press.feed(in);
            ad->Show();
        });
        EXPECT_EQ(ad->state(), AdInterstitial::State::Shown) << press.name << " of the showing frame";
        // The pointer has to go up first, or the following press would not be a new one.
        t.FrameWith(ReleasePointer);
        t.FrameWith(press.feed);
        EXPECT_EQ(ad->state(), AdInterstitial::State::Closed) << press.name;
        EXPECT_EQ(events.back(), std::string(press.name) + " closed");
        // The UI layer takes the scripted requests; the client only reads them.
        if (press.name == kAdClose.name) {
            // The request is still in the input after the ad has reacted to it.
            EXPECT_EQ(t.world.input().actions().size(), 1u);
        }
        t.FrameWith(ReleasePointer);
    }
}

TEST_F(AdClientTest, APressClosesOnlyTheInterstitialOnTop) {
    auto first = Interstitial("first");
    auto second = Interstitial("second");
    first->Load({});
    second->Load({});
    t.Frames(2);
    first->Show();
    second->Show();
    EXPECT_EQ(ads.ShownInterstitial(), second.get());
    // Moves past the frame of the Show calls, so that the close request counts.
    t.Frames(1);
    t.FrameWith(kAdClose.feed);
    EXPECT_EQ(second->state(), AdInterstitial::State::Closed);
    // The ad underneath was shown all along and becomes the top one again, so one press closes one
    // ad.
    EXPECT_EQ(ads.ShownInterstitial(), first.get());
}

TEST_F(AdClientTest, FailingLoadsReportFailureAndShowNoBanner) {
    // Set before loading. Both kinds of ad end as Failed, and the event list proves that no loaded
    // event came along with the failure.
    ads.failLoads = true;
    auto ad = Interstitial("unit");
    auto banner = ads.CreateBanner("banner", engine::kStandardBanner, BannerPosition::Top);
    ad->Load({});
    banner->Load({});
    t.Frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"unit failed"});
    EXPECT_EQ(ad->state(), AdInterstitial::State::Failed);
    EXPECT_EQ(banner->state(), AdBanner::State::Failed);
    EXPECT_TRUE(ads.ShownBanners().empty());
}

TEST_F(AdClientTest, BannerIsShownOnceLoadedUntilHiddenOrDestroyed) {
    auto banner = ads.CreateBanner("banner", engine::kStandardBanner, BannerPosition::Bottom);
    banner->Load({});
    EXPECT_TRUE(ads.ShownBanners().empty());
    // A banner needs no Show call; finishing its load is enough to put it on screen.
    t.Frames(2);
    EXPECT_EQ(ads.ShownBanners(), std::vector<const AdBanner*>{banner.get()});
    banner->Hide();
    EXPECT_TRUE(ads.ShownBanners().empty());

    auto hiddenWhileLoading = ads.CreateBanner("other", engine::kStandardBanner, BannerPosition::Top);
    hiddenWhileLoading->Load({});
    // Hiding during the load lasts beyond it: the banner finishes loading without appearing.
    hiddenWhileLoading->Hide();
    t.Frames(2);
    EXPECT_TRUE(ads.ShownBanners().empty());

    banner->Destroy();
    hiddenWhileLoading->Destroy();
    EXPECT_TRUE(ads.banners().empty());
    EXPECT_EQ(banner->state(), AdBanner::State::Destroyed);
}

TEST_F(AdClientTest, BannerSitsAtItsPosition) {
    const glm::vec2 screen{480, 800};
    // Origins are the lower left corner with y up. For a 320x50 banner on 480x800, centred x is
    // (480 - 320) / 2 = 80, right is 480 - 320 = 160, top is 800 - 50 = 750 and the middle is 750
    // / 2 = 375.
    const std::vector<std::pair<BannerPosition, glm::vec2>> cases = {
        {BannerPosition::Top, {80, 750}},     {BannerPosition::Bottom, {80, 0}},
        {BannerPosition::TopLeft, {0, 750}},  {BannerPosition::TopRight, {160, 750}},
        {BannerPosition::BottomLeft, {0, 0}}, {BannerPosition::BottomRight, {160, 0}},
        {BannerPosition::Center, {80, 375}},
    };
    for (const auto& [position, origin] : cases) {
        auto banner = ads.CreateBanner("b", engine::kStandardBanner, position);
        // The frame follows from position, banner size and screen size, so the banner need not be
        // loaded.
        engine::ScreenRect frame = banner->FrameOn(screen);
        EXPECT_EQ(frame.origin, origin) << static_cast<int>(position);
        EXPECT_EQ(frame.size, glm::vec2(320, 50));
    }
}

TEST_F(AdClientTest, HandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    auto broken = ads.CreateInterstitial("broken");
    broken->OnLoaded([] { throw std::runtime_error("no show"); });
    auto fine = Interstitial("fine");
    // The throwing ad is loaded first, so its exception would be in the way of the second ad's
    // event if it were let through.
    broken->Load({});
    fine->Load({});
    t.Frames(2);
    EXPECT_TRUE(t.log->Contains("ad client handler: no show"));
    EXPECT_EQ(events, std::vector<std::string>{"fine loaded"});
}

}  // namespace

TEST_F(AdClientTest, AShownInterstitialTakesThePointerFromTheGame) {
    bool gameSawPress = false;
    auto ad = Interstitial("unit");
    ad->Load(engine::AdRequest{});
    t.Frames(2);
    ad->Show();
    // No frame runs between Show and the first press, so the state is checked after both. The
    // touch must stay hidden too, which means the ad is still in charge when it arrives.
    for (const Press& press : {kMousePress, kTouchPress}) {
        t.probe.next = [&] {
            auto& in = t.world.input();
            gameSawPress = in.GetMouseButtonDown() || in.GetMouseButton() || in.touchCount() > 0;
        };
        t.FrameWith(press.feed);
        EXPECT_FALSE(gameSawPress) << press.name;
        t.FrameWith(ReleasePointer);
    }
    EXPECT_EQ(ad->state(), AdInterstitial::State::Closed);
    // Once it is gone the game has the pointer again.
    t.probe.next = [&] { gameSawPress = t.world.input().GetMouseButtonDown(); };
    t.FrameWith(kMousePress.feed);
    // Also proves that the probe really runs, as a probe that did nothing would have left the
    // earlier checks passing.
    EXPECT_TRUE(gameSawPress);
}

TEST_F(AdClientTest, TheWholeGestureThatClosesAnInterstitialBelongsToIt) {
    for (const Press& press : {kMousePress, kTouchPress}) {
        auto ad = Interstitial(press.name);
        ad->Load(engine::AdRequest{});
        t.Frames(2);
        ad->Show();
        t.Frames(1);
        bool gameSawPointer = false;
        // Results are or-ed together, so a single frame in which the game sees the pointer is
        // enough to fail. The release edge is included, because a lone button-up could trigger
        // something in the game.
        auto look = [&] {
            auto& in = t.world.input();
            gameSawPointer = gameSawPointer || in.GetMouseButtonDown() || in.GetMouseButton() ||
                             in.GetMouseButtonUp() || in.touchCount() > 0;
        };
        t.probe.next = look;
        t.FrameWith(press.feed);
        ASSERT_EQ(ad->state(), AdInterstitial::State::Closed) << press.name;
        // The ad is already closed in these frames, but the pointer is still down from the closing
        // press, so its movement stays hidden.
        for (int held = 0; held < 3; ++held) {
            t.probe.next = look;
            t.FrameWith([](engine::Input& in) { in.TouchMove(0, {250, 420}); });
        }
        t.probe.next = look;
        t.FrameWith(ReleasePointer);
        EXPECT_FALSE(gameSawPointer) << press.name << ": no part of the closing gesture reaches the game";

        // After the release the claim is over, and an identical press now reaches the game.
        t.probe.next = look;
        t.FrameWith(press.feed);
        EXPECT_TRUE(gameSawPointer) << press.name << ": the next gesture is the game's";
        t.FrameWith(ReleasePointer);
    }
}

TEST_F(AdClientTest, AShownInterstitialHoldsTheClockUntilTheFrameAfterItCloses) {
    auto ad = Interstitial("unit");
    ad->Load(engine::AdRequest{});
    t.Frames(2);
    ad->Show();
    EXPECT_TRUE(t.world.clockHeld());
    const double time = t.world.time();
    t.Frames(5);
    // Exact comparison is right here, since a held clock must not advance at all.
    EXPECT_EQ(t.world.time(), time);
    t.FrameWith(kAdClose.feed);
    // The hold ends in the closing frame, but that frame itself adds no time; the first step comes
    // with the next one.
    EXPECT_FALSE(t.world.clockHeld());
    EXPECT_EQ(t.world.time(), time);
    t.Frames(1);
    EXPECT_GT(t.world.time(), time);

    // Destroying a shown interstitial lets go of the clock too.
    auto other = Interstitial("other");
    other->Load(engine::AdRequest{});
    t.Frames(2);
    other->Show();
    other->Destroy();
    EXPECT_FALSE(t.world.clockHeld());
}

namespace {

// What a game component below the ad could read of the keyboard and the gamepad.
bool SeesAnyKey(const engine::Input& in) {
    // Walks every key and pad button by number, then the axes and the wheel. Releases are not
    // looked at, only held states and new presses.
    for (int k = 0; k < engine::kKeyCount; ++k) {
        auto key = static_cast<engine::Key>(k);
        if (in.GetKey(key) || in.GetKeyDown(key)) return true;
    }
    for (int b = 0; b < engine::kPadButtonCount; ++b) {
        auto button = static_cast<engine::PadButton>(b);
        if (in.GetPadButton(button) || in.GetPadButtonDown(button)) return true;
    }
    return in.GetAxis("Horizontal") != 0.0f || in.GetAxis("Vertical") != 0.0f || in.wheel() != 0.0f;
}

}  // namespace

// A keyboard or gamepad player closes the ad too; neither the closing press nor anything else pressed
// while it is up reaches the game, and the closing key stays the ad's until it is let go.
TEST_F(AdClientTest, CloseKeysAndButtonsCloseTheInterstitialAndNothingBelowSeesAnyKey) {
    struct Way {
        const char* name;
        std::function<void(engine::Input&, bool)> press;
    };
    // Each helper returns a function that both presses and releases its key, so the loop below can
    // treat keyboard and gamepad alike.
    auto key = [](engine::Key k) { return [k](engine::Input& in, bool down) { in.SetKey(k, down); }; };
    auto pad = [](engine::PadButton b) {
        return [b](engine::Input& in, bool down) { in.SetPadButton(b, down); };
    };
    const Way ways[] = {{"Space", key(engine::Key::Space)},   {"Enter", key(engine::Key::Enter)},
                        {"Escape", key(engine::Key::Escape)}, {"A", pad(engine::PadButton::A)},
                        {"B", pad(engine::PadButton::B)},     {"Start", pad(engine::PadButton::Start)}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto ad = Interstitial(way.name);
        ad->Load(engine::AdRequest{});
        t.Frames(2);
        ad->Show();
        t.Frames(1);
        bool seen = false;
        auto look = [&] { seen = seen || SeesAnyKey(t.world.input()); };
        // Keys that do not close it, the stick and the wheel go nowhere.
        t.probe.next = look;
        t.FrameWith([](engine::Input& in) {
            in.SetKey(engine::Key::Up, true);
            in.SetPadStick({1.0f, 0.0f});
            in.Wheel(2.0f);
        });
        EXPECT_EQ(ad->state(), AdInterstitial::State::Shown);
        t.probe.next = look;
        // The other inputs are let go in the same frame as the closing press, leaving the closing
        // key as the one thing held in the frames that follow.
        t.FrameWith([&](engine::Input& in) {
            in.SetKey(engine::Key::Up, false);
            in.SetPadStick({0.0f, 0.0f});
            way.press(in, true);
        });
        EXPECT_EQ(ad->state(), AdInterstitial::State::Closed);
        // With the ad gone, a key still held would look like game input if it were not kept back
        // until its release.
        for (int held = 0; held < 3; ++held) {
            t.probe.next = look;
            t.Frames(1);
        }
        EXPECT_FALSE(seen);
        t.FrameWith([&](engine::Input& in) { way.press(in, false); });
        t.probe.next = look;
        t.FrameWith([&](engine::Input& in) { way.press(in, true); });
        EXPECT_TRUE(seen) << "the next press is the game's";
        t.FrameWith([&](engine::Input& in) { way.press(in, false); });
    }
}

TEST_F(AdClientTest, AKeyHeldSinceBeforeTheAdCountsAgainOnceItHasGone) {
    // Pressed before the ad exists, so this press does not belong to the ad, unlike a key that
    // closes it.
    t.FrameWith([](engine::Input& in) { in.SetKey(engine::Key::Up, true); });
    auto ad = Interstitial("unit");
    ad->Load(engine::AdRequest{});
    t.Frames(2);
    ad->Show();
    t.Frames(2);
    EXPECT_FALSE(t.world.input().GetKey(engine::Key::Up));
    t.FrameWith(kAdClose.feed);
    t.Frames(1);
    // The key was down throughout, so it reads as held again without a new press.
    EXPECT_TRUE(t.world.input().GetKey(engine::Key::Up));
}
