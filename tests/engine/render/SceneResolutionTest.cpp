#include <gtest/gtest.h>

#include "platform/render/SceneResolution.h"

using engine::SceneResolution;

namespace {

constexpr double kBudget = 1.0 / 60.0;

void Frames(SceneResolution& resolution, int count, double seconds) {
    for (int i = 0; i < count; ++i) resolution.FrameTook(seconds);
}

TEST(SceneResolution, CeilingAndFloorFollowThePixelRatio) {
    const struct {
        float ratio;
        float ceiling;
        float floor;
    } cases[] = {
        {1.0f, 1.0f, 1.0f},  // a desktop screen: always every pixel
        {2.0f, 1.0f, 0.5f},
        {2.625f, 2.0f / 2.625f, 0.5f},
        {4.0f, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SceneResolution resolution(kBudget);
        resolution.SetPixelRatio(c.ratio);
        EXPECT_FLOAT_EQ(resolution.ceiling(), c.ceiling) << c.ratio;
        EXPECT_FLOAT_EQ(resolution.floor(), c.floor) << c.ratio;
        EXPECT_FLOAT_EQ(resolution.scale(), c.ceiling) << "starts at the ceiling, ratio " << c.ratio;
        Frames(resolution, 8, 4.0 * kBudget);
        EXPECT_FLOAT_EQ(resolution.scale(), c.floor)
            << "slow frames step down to the floor, ratio " << c.ratio;
    }
}

TEST(SceneResolution, StepsDownAsFarAsTheFramesSayAndBackUpAfterGoodStretches) {
    SceneResolution resolution(kBudget);
    resolution.SetPixelRatio(2.0f);
    // A slow frame in a stretch is not a trend.
    for (int i = 0; i < 8; ++i) resolution.FrameTook(i == 3 ? 0.2 : kBudget);
    EXPECT_FLOAT_EQ(resolution.scale(), 1.0f);
    // Twice too slow: the pixels halve, so each side goes to 1/sqrt(2).
    Frames(resolution, 8, 2.0 * kBudget);
    float lowered = resolution.scale();
    EXPECT_NEAR(lowered, 0.7071f, 1e-3f);
    // A little late is a step down, not a jump.
    Frames(resolution, 8, 1.3 * kBudget);
    EXPECT_FLOAT_EQ(resolution.scale(), lowered * 0.85f);
    // Fifteen good stretches are not enough to try more pixels again; the sixteenth is.
    Frames(resolution, 8 * 15, kBudget);
    EXPECT_FLOAT_EQ(resolution.scale(), lowered * 0.85f);
    Frames(resolution, 8, kBudget);
    EXPECT_NEAR(resolution.scale(), lowered, 1e-5f);
}

}  // namespace
