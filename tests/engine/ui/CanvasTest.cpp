/*
 * Checks how the canvas maps its 480 × 800 design rectangle to the screen and to world units, and
 * in which order its objects are drawn. Design coordinates have their origin in the centre, screen
 * coordinates in the lower left corner.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextLabel.h"

using namespace engine;

namespace {

struct FitCase {
    int width;
    int height;
    glm::vec2 design;
    glm::vec2 screen;
};

}  // namespace

TEST(Canvas, FitsTheDesignRectangleInsideTheScreenAndCentresIt) {
    // Wider screens match the height, taller ones the width.
    const FitCase cases[] = {
        {480, 800, {0, 0}, {240, 400}},      {480, 800, {-240, 400}, {0, 800}},
        {960, 1600, {100, -50}, {680, 700}}, {1280, 800, {-240, -400}, {400, 0}},
        {360, 800, {240, 0}, {360, 400}},    {1080, 2400, {-240, 400}, {0, 2100}},
    };
    // The scale is the smaller of width / 480 and height / 800. For 1080 × 2400 that is 2.25, so
    // design (−240, 400) lands on 540 − 540 = 0 and 1200 + 900 = 2100. The scales used here are
    // exact in binary, which is why both directions can be compared without a tolerance.
    TestWorld t;
    for (const auto& c : cases) {
        t.world.screenWidth = c.width;
        t.world.screenHeight = c.height;
        EXPECT_EQ(Canvas::DesignToScreen(t.world, c.design), c.screen) << c.width << "x" << c.height;
        EXPECT_EQ(Canvas::ScreenToDesign(t.world, c.screen), c.design) << c.width << "x" << c.height;
    }
}

TEST(Canvas, DesignHeightSpansWorldMinusOneToOne) {
    TestWorld t;
    t.Load("s", [](World& w) {
        auto& canvas = Canvas::Create(w);
        w.CreateObject("Top", &canvas).transform().setLocalPosition(glm::vec3(0.0f, 400.0f, 0.0f));
    });
    GameObject* top = t.world.Find("Top");
    EXPECT_NEAR(top->transform().position().y, 1.0f, 1e-6f);
    top->transform().setPosition(glm::vec3(0.0f, 0.8f, 0.0f));
    // 400 design pixels are one world unit, so world y 0.8 reads back as 320.
    EXPECT_NEAR(Canvas::DesignPosition(top->transform()).y, 320.0f, 1e-3f);
}

TEST(Canvas, DrawOrderIsDepthFirstOverActiveObjects) {
    TestWorld t;
    t.Load("s", [](World& w) {
        auto& canvas = Canvas::Create(w);
        auto& panel = w.CreateObject("Panel", &canvas);
        panel.AddComponent<Panel>();
        w.CreateObject("InPanel", &panel).AddComponent<TextLabel>("a");
        w.CreateObject("Hidden", &canvas).setActive(false);
        w.CreateObject("Last", &canvas).AddComponent<TextLabel>("b");
        w.CreateObject("Outside").AddComponent<TextLabel>("c");
    });
    std::vector<std::string> names;
    for (GameObject* o : Canvas::DrawOrder(t.world)) names.push_back(o->name());
    // A parent comes before its children and siblings follow in order of creation. The canvas
    // object itself is not listed, nor is a label outside it.
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "InPanel", "Last"}));
}
