/*
 * Checks how multisampling is decided from the renderer's name, a forced mode and the frame times.
 * In Auto the name gives the first answer and late frames can then turn it off; in On or Off
 * neither input has a say. Names and times are fed in by hand, so no GL context is needed.
 */
#include <gtest/gtest.h>

#include "platform/render/MultisampleChoice.h"

using engine::MultisampleChoice;
using engine::MultisampleMode;

namespace {

constexpr double kBudget = 1.0 / 60.0;

TEST(MultisampleChoice, SoftwareRenderersAreToldFromHardwareOnes) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         true},
        {"Gallium 0.4 on softpipe", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0)", false},
        {"", false},
    };
    // Both the name check and the choice built on it are tested, so a name wrongly classed shows
    // up in two expectations.
    for (const auto& c : cases) {
        EXPECT_EQ(MultisampleChoice::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
        MultisampleChoice choice(MultisampleMode::Auto, kBudget);
        choice.SetRenderer(c.renderer);
        EXPECT_EQ(choice.on(), !c.software) << c.renderer;
    }
}

TEST(MultisampleChoice, ForcedModesIgnoreTheRendererAndTheFrames) {
    for (MultisampleMode mode : {MultisampleMode::On, MultisampleMode::Off}) {
        MultisampleChoice choice(mode, kBudget);
        choice.SetRenderer("llvmpipe (LLVM 15.0.6, 256 bits)");
        // 0.1 s is six times the budget, far past what makes Auto give up.
        for (int i = 0; i < 100; ++i) choice.FrameTook(0.1);
        EXPECT_EQ(choice.on(), mode == MultisampleMode::On);
    }
}

TEST(MultisampleChoice, GoesOffWhenMostFramesMissTheBudgetNotForOneSlowFrame) {
    // One frame in ten is long, so 32 in a row hold at most four; the rest take exactly the
    // budget, which must not count as a miss.
    MultisampleChoice steady(MultisampleMode::Auto, kBudget);
    // Shader compiles and a scene load: a few long frames among frames on time.
    for (int i = 0; i < 200; ++i) steady.FrameTook(i % 10 == 0 ? 0.5 : kBudget);
    EXPECT_TRUE(steady.on());

    MultisampleChoice late(MultisampleMode::Auto, kBudget);
    for (int i = 0; i < 31; ++i) late.FrameTook(2.0 * kBudget);
    EXPECT_TRUE(late.on()) << "judged before a window of frames was seen";
    // The 32nd late frame fills the first window, and the verdict falls within this call.
    late.FrameTook(2.0 * kBudget);
    EXPECT_FALSE(late.on());
    EXPECT_EQ(late.reason(), "frames missed their budget");
    // Off for good: faster frames without it do not turn it back on and off again.
    for (int i = 0; i < 100; ++i) late.FrameTook(kBudget);
    EXPECT_FALSE(late.on());
}

}  // namespace
