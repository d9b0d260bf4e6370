/*
 * Checks that a camera keeps the 0.6 design aspect on any tested screen by shrinking its viewport,
 * and that one extra camera fills the bars left over. LoadCameras builds a scene and runs one
 * frame, in which the cameras adapt to the screen size set on the world; the tests then read the
 * rectangle through Main or look up the bar camera through Backgrounds. That camera is shared
 * within a scene and made anew for the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "display/AspectCamera.h"
#include "platform/render/Camera.h"

namespace {

using engine::Camera;
using engine::ViewportRect;

class AspectCameraTest : public ::testing::Test {
  protected:
    // A scene of one camera per colour, each with an AspectCamera.
    void LoadCameras(const std::string& scene, const std::vector<glm::u8vec4>& colours) {
        t.Load(scene, [colours](engine::World& w) {
            for (const auto& colour : colours) {
                auto& object = w.CreateObject("Main Camera");
                object.AddComponent<Camera>();
                object.AddComponent<AspectCamera>().backgroundColor = colour;
            }
        });
        t.Frames(1);
    }
    // Found by name, because the component under test creates these cameras itself and the tests
    // hold no reference to them.
    std::vector<Camera*> Backgrounds() {
        std::vector<Camera*> found;
        for (Camera* camera : t.world.FindObjectsOfType<Camera>()) {
            if (camera->gameObject().name() == "Background Color Camera") found.push_back(camera);
        }
        return found;
    }
    Camera& Main() { return *t.world.Find("Main Camera")->GetComponent<Camera>(); }
    // Up to the rounding of the 32-bit formula.
    void ExpectViewport(const ViewportRect& expected) {
        const ViewportRect& rect = Main().rect;
        EXPECT_NEAR(rect.x, expected.x, 1e-6f);
        EXPECT_NEAR(rect.y, expected.y, 1e-6f);
        EXPECT_NEAR(rect.width, expected.width, 1e-6f);
        EXPECT_NEAR(rect.height, expected.height, 1e-6f);
    }

    TestWorld t;
};

// A screen size in pixels and the viewport expected on it, as fractions of the screen.
struct Screen {
    int width;
    int height;
    ViewportRect viewport;
};

// googletest finds this by argument type, so it must stay in the namespace of Screen; without it a
// failure would print the raw bytes.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class AspectCameraScreenTest : public AspectCameraTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(AspectCameraScreenTest, KeepsTheDesignAspectCentredOnTheScreen) {
    const Screen& screen = GetParam();
    // The size is set before the load, so the first frame already works with it.
    t.world.screenWidth = screen.width;
    t.world.screenHeight = screen.height;
    LoadCameras("scene", {{0, 0, 0, 255}});
    ExpectViewport(screen.viewport);
    EXPECT_NEAR(Main().aspect(), 0.6f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Screens, AspectCameraScreenTest,
                         ::testing::Values(Screen{480, 800, {0.0f, 0.0f, 1.0f, 1.0f}},
                                           Screen{1080, 1920, {0.0f, 0.03125f, 1.0f, 0.9375f}},
                                           Screen{1536, 2048, {0.1f, 0.0f, 0.8f, 1.0f}},
                                           Screen{1920, 1080, {0.33125f, 0.0f, 0.3375f, 1.0f}}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, which a form like 480x800 meets.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(AspectCameraTest, ANewScreenSizeIsPickedUpOnTheNextFrame) {
    LoadCameras("scene", {{0, 0, 0, 255}});
    // Changed after the cameras have adapted to the first size and without a reload, so the
    // viewport must be worked out again while the scene runs.
    t.world.screenWidth = 1536;
    t.world.screenHeight = 2048;
    t.Frames(1);
    ExpectViewport({0.1f, 0.0f, 0.8f, 1.0f});
}

TEST_F(AspectCameraTest, InstancesOfOneSceneShareOneBackgroundCameraInTheColourOfTheFirst) {
    LoadCameras("scene", {{255, 0, 0, 255}, {0, 0, 255, 255}});
    auto backgrounds = Backgrounds();
    ASSERT_EQ(backgrounds.size(), 1u);
    const Camera& background = *backgrounds.front();
    EXPECT_EQ(background.backgroundColor, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(background.depth, -99.0f);
    // An empty mask draws no object: this camera only clears the full screen to its colour, and
    // the others then draw over their own part.
    EXPECT_EQ(background.cullingMask, 0u);
    EXPECT_EQ(background.clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(background.rect, ViewportRect{});
    EXPECT_EQ(Camera::InDrawOrder(t.world).front(), &background) << "drawn beneath every other camera";
}

TEST_F(AspectCameraTest, TheNextSceneMakesAFreshBackgroundCamera) {
    LoadCameras("first", {{255, 0, 0, 255}});
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle. It proves
    // that the second scene's camera is a new one and not the old one recoloured.
    auto first = engine::RefTo(Backgrounds().front());
    LoadCameras("second", {{0, 255, 0, 255}});
    EXPECT_FALSE(first);
    auto backgrounds = Backgrounds();
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_EQ(backgrounds.front()->backgroundColor, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
}

}  // namespace
