/*
 * Checks that DebugOverlay gathers text boxes from the enabled components that draw in OnOverlay,
 * and that each collection starts from an empty list.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/ui/DebugOverlay.h"

using namespace engine;

namespace {

class Lines : public Component {
    ENGINE_COMPONENT(Lines)
  public:
    int count = 2;
    void OnOverlay() override {
        for (int i = 0; i < count; ++i)
            DebugOverlay::Box(20.0f, 20.0f + 20.0f * static_cast<float>(i), 400.0f, 20.0f,
                              "line " + std::to_string(i));
    }
};

}  // namespace

TEST(DebugOverlay, CollectsWhatActiveComponentsDrawAnewEachTime) {
    TestWorld t;
    Lines* lines = nullptr;
    t.Load("s", [&](World& w) {
        lines = &w.CreateObject("A").AddComponent<Lines>();
        w.CreateObject("B").AddComponent<Lines>().setEnabled(false);
    });
    t.Frames(1);
    const auto& boxes = DebugOverlay::Collect(t.world);
    ASSERT_EQ(boxes.size(), 2u);
    // Box i has its y at 20 + 20 × i, so the second one is at 40.
    EXPECT_EQ(boxes[1].y, 40.0f);
    EXPECT_EQ(boxes[1].width, 400.0f);
    EXPECT_EQ(boxes[1].text, "line 1");
    lines->count = 1;
    // One box, not three: the two from the first collection do not pile up. B's component is
    // disabled and adds none either time.
    EXPECT_EQ(DebugOverlay::Collect(t.world).size(), 1u);
    DebugOverlay::Clear();
    EXPECT_TRUE(DebugOverlay::Boxes().empty());
}
