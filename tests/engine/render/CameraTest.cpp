/*
 * Checks how a camera turns its viewport, transform and clip planes into an aspect, a pixel
 * rectangle and projected points, and which layers and cameras count for drawing. The fixture
 * makes cameras in a test world whose screen size the tests set by hand, since the aspect follows
 * that size. The last test reads several cameras back through their JSON snapshot.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/render/CamerasSnapshot.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    Camera& Make(const std::string& name, float depth = 0.0f) {
        auto& camera = t.world.CreateObject(name).AddComponent<Camera>();
        camera.depth = depth;
        return camera;
    }
    // Where a world point lands in normalised device coordinates, and whether it is in front of the camera.
    static glm::vec3 Project(const Camera& camera, glm::vec3 point, bool& inFront) {
        // Applied right to left: world to view space, then to clip space.
        glm::vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * glm::vec4(point, 1.0f);
        // Must be read before the division: behind the camera w is negative, and dividing by it
        // mirrors the point, so the divided x and y alone can't tell front from back.
        inFront = clip.w > 0.0f;
        return glm::vec3(clip) / clip.w;
    }

    TestWorld t;
};

}  // namespace

// The aspect is the viewport's width in pixels over its height. For 1080 × 1920 with a height
// share of 0.9375 that is 1080 / 1800 = 0.6; for 1920 × 1080 with a width share of 0.3375 it is
// 648 / 1080 = 0.6.
TEST_F(CameraTest, AspectIsTheViewportsPixelRatioUnlessSet) {
    struct Case {
        int width, height;
        ViewportRect rect;
        float aspect;
    };
    const Case cases[] = {
        {480, 800, {0, 0, 1, 1}, 0.6f},
        {1080, 1920, {0, 0.03125f, 1, 0.9375f}, 0.6f},
        {1920, 1080, {0.33125f, 0, 0.3375f, 1}, 0.6f},
        {800, 400, {0, 0, 0.5f, 1}, 1.0f},
    };
    Camera& camera = Make("Main Camera");
    for (const Case& c : cases) {
        t.world.screenWidth = c.width;
        t.world.screenHeight = c.height;
        camera.rect = c.rect;
        EXPECT_NEAR(camera.aspect(), c.aspect, 1e-5f) << c.width << "x" << c.height;
    }
    camera.setAspect(2.0f);
    // A set aspect must ignore this change of screen. The height of 400 and the half-wide rect
    // stay from the last case, so after the reset the aspect is 50 / 400 = 0.125.
    t.world.screenWidth = 100;
    EXPECT_EQ(camera.aspect(), 2.0f);
    camera.ResetAspect();
    EXPECT_NEAR(camera.aspect(), 100.0f * 0.5f / 400.0f, 1e-6f);
}

TEST_F(CameraTest, LetterboxViewportCoversTheDesignPixels) {
    Camera& camera = Make("Main Camera");
    camera.rect = {0, 0.03125f, 1, 0.9375f};
    // 0.03125 × 1920 = 60 pixels of offset and 0.9375 × 1920 = 1800 of height.
    EXPECT_EQ(camera.PixelRect(1080, 1920), glm::ivec4(0, 60, 1080, 1800));
    // Reaches past the screen on two sides and is cut to it: x from −0.5 to 0.5 leaves 0 to 50
    // pixels, y from 0.5 to 1.5 leaves 50 to 100.
    camera.rect = {-0.5f, 0.5f, 1, 1};
    EXPECT_EQ(camera.PixelRect(100, 100), glm::ivec4(0, 50, 50, 50));
}

TEST_F(CameraTest, UnrotatedCameraLooksAlongPlusZWithPlusXOnTheRight) {
    Camera& camera = Make("Main Camera");
    bool inFront = false;
    glm::vec3 right = Project(camera, {1, 0, 5}, inFront);
    EXPECT_TRUE(inFront);
    EXPECT_GT(right.x, 0.0f);
    glm::vec3 up = Project(camera, {0, 1, 5}, inFront);
    EXPECT_GT(up.y, 0.0f);
    Project(camera, {0, 0, -5}, inFront);
    EXPECT_FALSE(inFront);
}

TEST_F(CameraTest, CameraTurnedAroundShowsPlusXOnTheLeft) {
    Camera& camera = Make("Main Camera");
    camera.transform().setPosition({0, 3, 5});
    // Now the camera looks along −z, so the point below is 5 ahead at its own height and 1 to its
    // left.
    camera.transform().setLocalEulerAngles({0, 180, 0});
    bool inFront = false;
    glm::vec3 p = Project(camera, {1, 3, 0}, inFront);
    EXPECT_TRUE(inFront);
    EXPECT_LT(p.x, 0.0f);
}

TEST_F(CameraTest, NearAndFarPlanesBoundTheDepth) {
    Camera& camera = Make("Main Camera");
    camera.nearClipPlane = 1.0f;
    camera.farClipPlane = 1.1f;
    bool inFront = false;
    // Depth runs from −1 at the near plane to 1 at the far plane, not from 0.
    EXPECT_NEAR(Project(camera, {0, 0, 1.0f}, inFront).z, -1.0f, 1e-4f);
    EXPECT_NEAR(Project(camera, {0, 0, 1.1f}, inFront).z, 1.0f, 1e-4f);
}

TEST_F(CameraTest, LayerMaskSelectsLayers) {
    Camera& camera = Make("Main Camera");
    camera.cullingMask = (1u << 0) | (1u << 8);
    // Layers −1 and 32 have no bit in a 32-bit mask, and shifting by them is undefined in C++, so
    // they must come out as not drawn.
    const std::pair<int, bool> cases[] = {{0, true},   {5, false},  {8, true},
                                          {31, false}, {-1, false}, {32, false}};
    for (auto [layer, drawn] : cases) EXPECT_EQ(camera.DrawsLayer(layer), drawn) << layer;
    camera.cullingMask = 0;
    EXPECT_FALSE(camera.DrawsLayer(0));
}

TEST_F(CameraTest, SnapshotListsEnabledCamerasByDepth) {
    t.world.screenWidth = 1920;
    t.world.screenHeight = 1080;
    Make("Main Camera", 0.0f).rect = {0.33125f, 0, 0.3375f, 1};
    Make("Background Color Camera", -99.0f);
    Make("Sub Camera", 0.0f);
    // Left out because the component is disabled; the next one because its whole object is
    // inactive.
    Make("Off Camera", -5.0f).setEnabled(false);
    Make("Hidden Camera", 1.0f).gameObject().setActive(false);

    nlohmann::json cameras = CamerasSnapshot(t.world);

    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(cameras[0]["name"], "Background Color Camera");
    EXPECT_EQ(cameras[0]["depth"], -99.0f);
    // Main and Sub share depth 0, and are expected in the order they were created.
    EXPECT_EQ(cameras[1]["name"], "Main Camera");
    EXPECT_EQ(cameras[2]["name"], "Sub Camera");
    EXPECT_EQ(cameras[1]["viewport"], nlohmann::json({0.33125f, 0.0f, 0.3375f, 1.0f}));
    EXPECT_NEAR(cameras[1]["aspect"].get<float>(), 0.6f, 1e-5f);
    EXPECT_NEAR(cameras[2]["aspect"].get<float>(), 1920.0f / 1080.0f, 1e-5f);
}
