/*
 * Plays one left flick through the touch scene, once with a desktop mouse and once with the
 * pointer acting as a touch, and expects the same events and the same measured stroke from both.
 * The script is parsed once per test and applied by the world's own frame count, while the scene's
 * recorder collects what the manager raises.
 */
#include <gtest/gtest.h>

#include "TouchScene.h"
#include "platform/input/InputScript.h"

namespace {

// A left flick of the pointer after a few idle frames, sampled at 60 frames per second.
constexpr const char* kLeftFlick =
    "10 mouse-down 240 400\n"
    "11 mouse-move 220 400\n"
    "12 mouse-move 200 400\n"
    "13 mouse-move 180 400\n"
    "14 mouse-up 160 400\n";

struct Platform {
    const char* name;
    engine::RuntimePlatform platform;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the name, not the struct's
// raw bytes.
void PrintTo(const Platform& p, std::ostream* os) { *os << p.name; }

class ScriptedFlick : public ::testing::TestWithParam<Platform> {};

}  // namespace

TEST_P(ScriptedFlick, RaisesTheManagersEventsInDetectorOrder) {
    TouchScene scene(GetParam().platform);
    engine::ParsedScript parsed = engine::ParseInputScript(kLeftFlick);
    ASSERT_FALSE(parsed.error);
    engine::ScriptInputSource script(parsed.events);
    engine::World& world = scene.t.world;
    // Thirty frames leave room after the script's last entry, so a late or repeated event would
    // show in the lists.
    for (int frame = 0; frame < 30; ++frame) {
        scene.Step([&](engine::Input& in) { script.Apply(world.frameCount(), in); });
    }
    // Per sample: touch detector, then drag detector, then flick detector.
    EXPECT_EQ(scene.recorder->events,
              (std::vector<std::string>{"TouchStart", "Drag", "FlickStart Left", "Drag", "Drag", "TouchEnd",
                                        "FlickComplete Left"}));
    ASSERT_EQ(scene.recorder->flicks.size(), 2u);
    const FlickEventArgs& complete = scene.recorder->flicks[1];
    EXPECT_EQ(complete.EndInput()->ScreenPosition, glm::vec3(160, 400, 0));
    // The stroke's last 50 ms of movement.
    EXPECT_EQ(complete.MovedDistance(), glm::vec3(-60, 0, 0));
    // 60 units in three frames of 1/60 s: 60 / 0.05 = 1200 per second.
    EXPECT_NEAR(complete.Speed(), 1200.0f, 0.1f);
    EXPECT_EQ(scene.t.log->entries.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(TouchManager, ScriptedFlick,
                         ::testing::Values(Platform{"Mouse", engine::RuntimePlatform::Desktop},
                                           Platform{"PointerAsTouch", engine::RuntimePlatform::Android}),
                         [](const auto& info) { return std::string(info.param.name); });
