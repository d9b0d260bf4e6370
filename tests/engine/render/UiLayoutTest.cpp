/*
 * Checks the flat list of rectangles and texts that LayOutUi makes from a world, without drawing
 * it. A test sets the screen size, builds canvas elements or services, runs frames where a load or
 * a fade needs them, then reads the list by index, since its order is the drawing order from back
 * to front. Expected places are screen pixels with y up: the 480 × 800 design is scaled by the
 * smaller of the two screen ratios and centred.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/fade/ScreenFade.h"
#include "platform/render/Camera.h"
#include "platform/render/UiLayout.h"
#include "platform/services/AdClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ConfirmDialog.h"
#include "platform/ui/DebugOverlay.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScreenTexts.h"

using namespace engine;

namespace {

// Draws one debug overlay box, as the touch manager's debug mode does.
class OverlayProbe : public Component {
    ENGINE_COMPONENT(OverlayProbe)
  public:
    // Left, top, width and height in screen pixels: on a screen 800 high the box spans x 20 to 420
    // and, with y up, 740 to 760.
    void OnOverlay() override { DebugOverlay::Box(20, 40, 400, 20, "IsDown : False"); }
};

class UiLayoutTest : public ::testing::Test {
  protected:
    // The overlay is reached through static calls that take no world, so a new TestWorld is not
    // relied on to empty it.
    void SetUp() override { DebugOverlay::Clear(); }
    void Screen(int width, int height) {
        t.world.screenWidth = width;
        t.world.screenHeight = height;
    }
    // The position is relative to the parent, in design pixels from its centre, so nested elements
    // add up: a label at (10, 20) in a panel at (0, 100) lands at (10, 120) on the canvas.
    GameObject& Element(const char* name, GameObject& parent, glm::vec2 at) {
        GameObject& object = t.world.CreateObject(name, &parent);
        object.transform().setLocalPosition({at, 0});
        return object;
    }
    // A missing index makes at throw and the wrong kind of shape makes std::get throw, so a
    // changed order fails the test at once. The reference points into the vector, which must
    // outlive it.
    static const UiRect& RectAt(const std::vector<UiShape>& shapes, size_t i) {
        return std::get<UiRect>(shapes.at(i));
    }
    static const UiText& TextAt(const std::vector<UiShape>& shapes, size_t i) {
        return std::get<UiText>(shapes.at(i));
    }

    TestWorld t;
};

// A thousandth of a pixel leaves room for float rounding in the scaled products.
void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST_F(UiLayoutTest, CanvasElementsScaleWithTheScreenInDrawingOrder) {
    Screen(1296, 1920);
    GameObject& canvas = Canvas::Create(t.world);
    GameObject& panel = Element("Panel", canvas, {0, 100});
    panel.AddComponent<Panel>(glm::vec2(200, 100), glm::vec4(0, 0, 1, 0.5f));
    Element("Time", panel, {10, 20}).AddComponent<TextLabel>("01:23.46", 30.0f).align = TextAlign::Left;
    Element("StartButton", canvas, {0, -200}).AddComponent<Button>().text = "スタート";
    // An inactive object, a disabled component and an empty text must each add no shape, or the
    // indices below would shift.
    Element("Hidden", canvas, {0, 0}).AddComponent<TextLabel>("hidden").gameObject().setActive(false);
    Element("Off", canvas, {0, 0}).AddComponent<TextLabel>("off").setEnabled(false);
    Element("Blank", canvas, {0, 0}).AddComponent<TextLabel>("");

    std::vector<UiShape> shapes = LayOutUi(t.world);

    // The panel, its label, the button's drop shadow, its face and its caption.
    ASSERT_EQ(shapes.size(), 5u);
    // The smaller of 1296 / 480 = 2.7 and 1920 / 800 = 2.4, so the whole design fits and the spare
    // room is at the sides.
    const float s = 2.4f;
    // The panel's centre is 100 design pixels above the screen's centre (648, 960) and its half
    // height is 50, so it runs from 50 to 150 above: y 1080 to 1320.
    ExpectNear(RectAt(shapes, 0).min, {648 - 100 * s, 960 + 50 * s});
    ExpectNear(RectAt(shapes, 0).max, {648 + 100 * s, 960 + 150 * s});
    EXPECT_EQ(RectAt(shapes, 0).color, glm::vec4(0, 0, 1, 0.5f));
    const UiText& time = TextAt(shapes, 1);
    EXPECT_EQ(time.text, "01:23.46");
    ExpectNear(time.anchor, {648 + 10 * s, 960 + 120 * s});
    EXPECT_NEAR(time.size, 30 * s, 1e-3f);
    EXPECT_EQ(time.align, TextAlign::Left);
    ExpectNear(RectAt(shapes, 3).min, {648 - 100 * s, 960 - 230 * s});
    EXPECT_GT(RectAt(shapes, 3).radius, 0.0f) << "buttons have round corners";
    // With y up, the lower edge is the smaller y.
    EXPECT_LT(RectAt(shapes, 2).min.y, RectAt(shapes, 3).min.y) << "the shadow falls below the face";
    // The canvas shows only within the design rectangle; the screen's spare width stays bare.
    ASSERT_TRUE(RectAt(shapes, 0).clip);
    // The design is 480 × 2.4 = 1152 wide, which leaves (1296 - 1152) / 2 = 72 on either side.
    ExpectNear(RectAt(shapes, 0).clip->min, {72, 0});
    ExpectNear(RectAt(shapes, 0).clip->max, {1224, 1920});
    EXPECT_EQ(TextAt(shapes, 4).text, "スタート");
}

TEST_F(UiLayoutTest, AModalPanelDimsTheWholeWindowAndTheBannerWaitsBeneathIt) {
    // The scale is 1 here, limited by the height, so the design covers only x 240 to 720 and a dim
    // confined to it would fall short of the window's edges.
    Screen(960, 800);
    auto& ads = t.world.Service<AdClient>();
    ads.houseAd = {"flickball", "one line"};
    auto banner = ads.CreateBanner("ca-app-pub-banner", kStandardBanner, BannerPosition::Top);
    banner->Load({});
    GameObject& canvas = Canvas::Create(t.world);
    Element("TestDisplay", canvas, {0, 40}).AddComponent<TextLabel>("ログイン成功");
    GameObject& menu = Element("OptionsPanel", canvas, {0, 0});
    auto& card = menu.AddComponent<Panel>(glm::vec2(440, 760), palette::kCard);
    card.modal = true;
    // The banner needs frames to finish loading; without them its absence below would prove
    // nothing about the menu.
    t.Frames(2);

    std::vector<UiShape> shapes = LayOutUi(t.world);

    ASSERT_EQ(shapes.size(), 3u) << "the label, the dim, the card: no banner over the menu";
    const UiRect& dim = RectAt(shapes, 1);
    ExpectNear(dim.min, {0, 0});
    // Beyond the design rectangle too.
    ExpectNear(dim.max, {960, 800});
    EXPECT_FALSE(dim.clip);
    EXPECT_EQ(RectAt(shapes, 2).color.a, 1.0f) << "the card hides the label beneath it";

    // No frame is run after this: the next layout has to follow the panel's state by itself.
    menu.setActive(false);
    bool bannerShown = false;
    for (const UiShape& shape : LayOutUi(t.world)) {
        if (auto* text = std::get_if<UiText>(&shape)) bannerShown |= text->text == "flickball";
    }
    EXPECT_TRUE(bannerShown) << "the banner is back once the menu closes";
}

TEST_F(UiLayoutTest, TheBandsBesideALetterboxedViewAreFilledAndAFullViewLeavesNone) {
    Screen(1000, 800);
    auto& camera = t.world.CreateObject("Main Camera").AddComponent<Camera>();
    camera.rect = {0.2f, 0.0f, 0.6f, 1.0f};

    // The list is kept in a local because bands holds pointers into it.
    std::vector<UiShape> shapes = LayOutUi(t.world);

    std::vector<const UiRect*> bands;
    for (const UiShape& shape : shapes) {
        // A bottom colour is what marks a band here; the null check has to come first, as other
        // shapes may be texts.
        if (auto* rect = std::get_if<UiRect>(&shape); rect && rect->bottomColor) bands.push_back(rect);
    }
    ASSERT_EQ(bands.size(), 2u);
    // The view starts at 0.2 × 1000 = 200 and ends at 0.8 × 1000 = 800, so the bands take what is
    // left on either side.
    ExpectNear(bands[0]->min, {0, 0});
    ExpectNear(bands[0]->max, {200, 800});
    ExpectNear(bands[1]->min, {800, 0});
    ExpectNear(bands[1]->max, {1000, 800});
    EXPECT_EQ(bands[0]->color.a, 1.0f);
    EXPECT_NE(bands[0]->color, *bands[0]->bottomColor) << "a blend, top to bottom";

    camera.rect = {0.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_TRUE(LayOutUi(t.world).empty());
}

TEST_F(UiLayoutTest, TextStaysReadableOnASmallScreenAndOverAnyBackground) {
    Screen(320, 480);
    GameObject& canvas = Canvas::Create(t.world);
    Element("Small", canvas, {0, 0}).AddComponent<TextLabel>("new best total!", 13.0f);
    Element("Ink", canvas, {0, 100}).AddComponent<TextLabel>("ink", 30.0f).color = palette::kInk;

    std::vector<UiShape> shapes = LayOutUi(t.world);

    ASSERT_EQ(shapes.size(), 2u);
    // The scale is 480 / 800 = 0.6, and 13 × 0.6 = 7.8 is raised to a floor of 10; the 30-pixel
    // label gives 18 and is left as it is.
    EXPECT_FLOAT_EQ(TextAt(shapes, 0).size, 10.0f) << "13 design pixels would be 7.8 screen pixels";
    EXPECT_GT(TextAt(shapes, 0).outline.a, 0.5f) << "light text gets a dark ring";
    EXPECT_NEAR(TextAt(shapes, 1).size, 18.0f, 1e-3f);
    EXPECT_EQ(TextAt(shapes, 1).outline.a, 0.0f) << "dark text needs none";
}

TEST_F(UiLayoutTest, FadeDialogAndDebugOverlayStackAboveTheCanvas) {
    Screen(480, 800);
    GameObject& canvas = Canvas::Create(t.world);
    Element("Title", canvas, {0, 300}).AddComponent<TextLabel>("flickball");
    t.world.CreateObject("Probe").AddComponent<OverlayProbe>();
    t.Frames(1);
    t.world.Service<ScreenFade>().FadeTo({0, 0, 0, 1}, 1.0f, 0.0f, nullptr);
    // Thirty frames bring the one-second fade about halfway, which is where the alpha of 0.5 comes
    // from.
    t.Frames(30);
    t.world.Service<ConfirmDialog>().Show("データをすべて削除しても良いですか？", [](bool) {});

    std::vector<UiShape> shapes = LayOutUi(t.world);

    // Guards the index arithmetic below: one title, one fade, at least one shape of the dialog,
    // and the overlay's box and text.
    ASSERT_GE(shapes.size(), 5u);
    EXPECT_EQ(TextAt(shapes, 0).text, "flickball");
    const UiRect& fade = RectAt(shapes, 1);
    ExpectNear(fade.min, {0, 0});
    ExpectNear(fade.max, {480, 800});
    EXPECT_NEAR(fade.color.a, 0.5f, 0.05f);
    bool dialogShown = false;
    // Starts after the title and the fade and stops before the last two shapes, so the dialog's
    // text counts only if it lies between the fade and the overlay.
    for (size_t i = 2; i + 2 < shapes.size(); ++i) {
        if (const auto* text = std::get_if<UiText>(&shapes[i]))
            dialogShown |= text->text == "データをすべて削除しても良いですか？";
    }
    EXPECT_TRUE(dialogShown);
    // The box is given from the top-left corner, y down.
    const UiRect& box = RectAt(shapes, shapes.size() - 2);
    ExpectNear(box.min, {20, 800 - 60});
    ExpectNear(box.max, {420, 800 - 40});
    EXPECT_EQ(TextAt(shapes, shapes.size() - 1).text, "IsDown : False");
}

TEST_F(UiLayoutTest, ShownBannerSitsAtItsPlaceAndAnInterstitialCoversAllWithAHouseAd) {
    Screen(960, 1600);
    auto& ads = t.world.Service<AdClient>();
    ads.houseAd = {"flickball", "one line"};
    auto banner = ads.CreateBanner("ca-app-pub-banner", kStandardBanner, BannerPosition::Top);
    banner->Load({});
    auto interstitial = ads.CreateInterstitial("ca-app-pub-interstitial");
    interstitial->Load({});
    EXPECT_TRUE(LayOutUi(t.world).empty()) << "nothing shows while loading";
    t.Frames(2);
    // Shown only after the frames above have let the load finish.
    interstitial->Show();

    std::vector<UiShape> shapes = LayOutUi(t.world);

    ASSERT_EQ(shapes.size(), 9u);
    // The scale is 2, so a banner 640 × 100 on the screen is 320 × 50 in the design, centred and
    // flush with the top edge.
    ExpectNear(RectAt(shapes, 0).min, {480 - 320, 1600 - 100});
    ExpectNear(RectAt(shapes, 0).max, {480 + 320, 1600});
    EXPECT_EQ(TextAt(shapes, 1).text, "flickball");
    EXPECT_EQ(TextAt(shapes, 2).text, "one line");
    // Shape 3 reaches the window's far corner and is listed after the banner, so the banner is
    // covered.
    ExpectNear(RectAt(shapes, 3).max, {960, 1600});
    EXPECT_EQ(TextAt(shapes, 5).text, "flickball");
    EXPECT_EQ(TextAt(shapes, 6).text, "one line");
    const UiRect& close = RectAt(shapes, 7);
    const UiRect& card = RectAt(shapes, 4);
    EXPECT_GT(close.min.x, 480) << "the close button sits at the card's upper right";
    EXPECT_LE(close.max.x, card.max.x);
    EXPECT_LE(close.max.y, card.max.y);
    EXPECT_EQ(TextAt(shapes, 8).text, "×");
    for (const UiShape& shape : shapes) {
        if (auto* text = std::get_if<UiText>(&shape)) {
            // The unit ids serve the ad requests and must not turn up in any text on the screen.
            EXPECT_EQ(text->text.find("ca-app-pub"), std::string::npos);
        }
    }
}

TEST_F(UiLayoutTest, ASecondLanguageChangesOnlyWhatIsDrawn) {
    GameObject& canvas = Canvas::Create(t.world);
    auto& label = Element("TestDisplay", canvas, {0, 40}).AddComponent<TextLabel>("ログイン成功", 24.0f);
    Element("StartButton", canvas, {0, -90}).AddComponent<Button>().text = "START";
    t.world.Service<ScreenTexts>().replacements = {{"ログイン成功", "Signed in"}};

    std::vector<std::string> drawn;
    for (const UiShape& shape : LayOutUi(t.world)) {
        if (auto* text = std::get_if<UiText>(&shape)) drawn.push_back(text->text);
    }

    // The button's caption has no entry among the replacements and passes through unchanged.
    EXPECT_EQ(drawn, (std::vector<std::string>{"Signed in", "START"}));
    EXPECT_EQ(label.text, "ログイン成功") << "the label, and so the snapshot, keep the game's text";
}
