/*
 * Checks how the set of characters to bake grows from texts, how it becomes glyph ranges, and how
 * UiFont bakes from it. Noting text only records characters; they can be drawn after the next
 * Refresh, which returns true when it has baked anew.
 */
#include <gtest/gtest.h>

#include "platform/render/GlyphCoverage.h"
#include "platform/render/UiFont.h"

using namespace engine;

TEST(GlyphCoverage, StartsWithPrintableAsciiAndGrowsOnlyOnNewCharacters) {
    GlyphCoverage coverage;
    EXPECT_TRUE(coverage.Covers('A'));
    EXPECT_TRUE(coverage.Covers('~'));
    EXPECT_FALSE(coverage.Covers(0x2026));
    // Add returns whether the set grew. ASCII is already covered, and the newline is passed over,
    // as the last check shows.
    EXPECT_FALSE(coverage.Add("Score: 01:23.46\n"));
    EXPECT_TRUE(coverage.Add("記録…"));
    EXPECT_FALSE(coverage.Add("…記録"));
    EXPECT_TRUE(coverage.Covers(0x8A18));
    EXPECT_TRUE(coverage.Covers(0x2026));
    EXPECT_FALSE(coverage.Covers('\n'));
}

TEST(GlyphCoverage, RangesJoinNeighboursAndEndWithZero) {
    GlyphCoverage coverage;
    coverage.Add(
        "あいう"
        "ん");
    // Pairs of first and last character, both included, closed by a zero. あ, い and う are two code
    // points apart, so each stands alone.
    std::vector<ImWchar> expected = {0x20,   0x7E,   0x3042, 0x3042, 0x3044, 0x3044,
                                     0x3046, 0x3046, 0x3093, 0x3093, 0};
    EXPECT_EQ(coverage.Ranges(), expected);
    // Adds U+3043 and U+3045, the gaps between them, so five neighbours join into 0x3042 to
    // 0x3046.
    coverage.Add("ぃぅ");
    expected = {0x20, 0x7E, 0x3042, 0x3046, 0x3093, 0x3093, 0};
    EXPECT_EQ(coverage.Ranges(), expected);
}

TEST(UiFont, BakesTheGamesCharactersIntoASmallAtlas) {
    UiFont font(FLICKBALL_FONT_FILE);
    ImFontAtlas atlas;
    ASSERT_TRUE(font.Refresh(atlas));
    // Nothing was noted since the last bake, so there is nothing to do.
    EXPECT_FALSE(font.Refresh(atlas));
    const std::string text = "新記録！ スタート地点… 01:23.46";
    font.Note(text);
    ASSERT_TRUE(font.Refresh(atlas));
    for (float size : UiFont::kBakedPixels) {
        ImFont* baked = font.FontFor(size);
        for (ImWchar c : {ImWchar(0x65B0), ImWchar(0x2026), ImWchar(0xFF01), ImWchar('A')}) {
            EXPECT_NE(baked->FindGlyphNoFallback(c), nullptr) << std::hex << c << " at " << size;
        }
        // 一 was never noted, so it must not take up room in the atlas.
        EXPECT_EQ(baked->FindGlyphNoFallback(0x4E00), nullptr);
    }
    EXPECT_LE(atlas.TexWidth * atlas.TexHeight, 2048 * 2048);
}

TEST(UiFont, MissingFileIsNamedInTheError) {
    try {
        UiFont font("/nonexistent/font.ttf");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos);
    }
}

TEST(UiFont, TextIsDrawnFromTheNearestBakedSizeNotBelowIt) {
    UiFont font(FLICKBALL_FONT_FILE);
    ImFontAtlas atlas;
    font.Refresh(atlas);
    // Sizes between two bakes take the larger, so 16.5 uses 32 and is scaled down; above the
    // largest, 200 has to make do with 64.
    const std::pair<float, float> cases[] = {{10, 16}, {16, 16}, {16.5f, 32}, {48, 64}, {200, 64}};
    for (auto [pixels, baked] : cases) EXPECT_EQ(font.FontFor(pixels)->FontSize, baked) << pixels;
}
