/*
 * Checks that a baked font atlas survives being written to disk and read back, and that a file
 * which can't be used is replaced by a fresh bake. Each fixture test works in its own directory,
 * holding a characters file from which the first Refresh of a UiFont bakes and writes the atlas.
 * Later UiFont objects on the same paths then meet that file, whole or damaged. The comparisons
 * are exact, down to the bytes of glyphs and pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/FontAtlasFile.h"
#include "platform/render/UiFont.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Holds 新 (U+65B0), which the tests look up as proof that these characters were baked, but not 記
// (U+8A18), which a later test adds as a new one.
const std::string kCharacters = "新録！ スタート地点… ベスト 01:23.46";

class FontAtlasFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name keeps tests from sharing a directory, and clearing it first drops what
        // an interrupted run left, so no old atlas is picked up.
        dir = fs::path(::testing::TempDir()) /
              ("font-atlas-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        baked = BakedFont::In(dir);
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // UiFont is made.
        std::ofstream(baked.characters) << kCharacters;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string AtlasBytes() const {
        // Binary keeps the bytes as they are on every platform. A file that can't be opened gives
        // an empty string.
        std::ifstream in(baked.atlas, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteAtlas(const std::string& bytes) const {
        std::ofstream(baked.atlas, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path dir;
    BakedFont baked;
};

// What drawing reads from a font: its metrics, every glyph and the lookups built from them.
void ExpectSameFont(const ImFont& a, const ImFont& b) {
    EXPECT_EQ(a.FontSize, b.FontSize);
    EXPECT_EQ(a.Ascent, b.Ascent);
    EXPECT_EQ(a.Descent, b.Descent);
    EXPECT_EQ(a.Scale, b.Scale);
    EXPECT_EQ(a.FallbackChar, b.FallbackChar);
    EXPECT_EQ(a.EllipsisChar, b.EllipsisChar);
    EXPECT_EQ(a.DotChar, b.DotChar);
    EXPECT_EQ(a.FallbackAdvanceX, b.FallbackAdvanceX);
    // The sizes must match before memcmp, which would otherwise read past the shorter array. A
    // failed ASSERT leaves only this function, so the caller goes on to the next font.
    ASSERT_EQ(a.Glyphs.Size, b.Glyphs.Size);
    EXPECT_EQ(std::memcmp(a.Glyphs.Data, b.Glyphs.Data, sizeof(ImFontGlyph) * a.Glyphs.Size), 0);
    ASSERT_EQ(a.IndexLookup.Size, b.IndexLookup.Size);
    EXPECT_EQ(std::memcmp(a.IndexLookup.Data, b.IndexLookup.Data, sizeof(ImWchar) * a.IndexLookup.Size), 0);
    ASSERT_EQ(a.IndexAdvanceX.Size, b.IndexAdvanceX.Size);
    EXPECT_EQ(std::memcmp(a.IndexAdvanceX.Data, b.IndexAdvanceX.Data, sizeof(float) * a.IndexAdvanceX.Size),
              0);
    // The pointers lead into two separate arrays, so their offsets from the start are compared.
    EXPECT_EQ(a.FallbackGlyph - a.Glyphs.Data, b.FallbackGlyph - b.Glyphs.Data);
}

void ExpectSameAtlas(ImFontAtlas& a, ImFontAtlas& b) {
    ASSERT_EQ(a.TexWidth, b.TexWidth);
    ASSERT_EQ(a.TexHeight, b.TexHeight);
    EXPECT_EQ(a.TexUvScale.x, b.TexUvScale.x);
    EXPECT_EQ(a.TexUvScale.y, b.TexUvScale.y);
    EXPECT_EQ(a.TexUvWhitePixel.x, b.TexUvWhitePixel.x);
    EXPECT_EQ(a.TexUvWhitePixel.y, b.TexUvWhitePixel.y);
    for (size_t i = 0; i < std::size(a.TexUvLines); ++i) {
        const ImVec4& u = a.TexUvLines[i];
        const ImVec4& v = b.TexUvLines[i];
        EXPECT_TRUE(u.x == v.x && u.y == v.y && u.z == v.z && u.w == v.w) << "line " << i;
    }
    unsigned char* pixelsA = nullptr;
    unsigned char* pixelsB = nullptr;
    a.GetTexDataAsAlpha8(&pixelsA, nullptr, nullptr);
    b.GetTexDataAsAlpha8(&pixelsB, nullptr, nullptr);
    // Alpha8 is one byte per pixel, so width × height is the size in bytes.
    EXPECT_EQ(std::memcmp(pixelsA, pixelsB, static_cast<size_t>(a.TexWidth) * a.TexHeight), 0);
    ASSERT_EQ(a.Fonts.Size, b.Fonts.Size);
    for (int i = 0; i < a.Fonts.Size; ++i) ExpectSameFont(*a.Fonts[i], *b.Fonts[i]);
    EXPECT_TRUE(b.IsBuilt());
}

}  // namespace

TEST_F(FontAtlasFileTest, AtlasReadBackIsTheAtlasAsBaked) {
    UiFont baking(FLICKBALL_FONT_FILE, baked);
    ImFontAtlas bakedAtlas;
    ASSERT_TRUE(baking.Refresh(bakedAtlas));
    ASSERT_TRUE(fs::exists(baked.atlas));

    // A new UiFont and an empty atlas share only the files with the first pair, so what they hold
    // can't come from its memory.
    UiFont reading(FLICKBALL_FONT_FILE, baked);
    ImFontAtlas readAtlas;
    const std::string before = AtlasBytes();
    ASSERT_TRUE(reading.Refresh(readAtlas));
    EXPECT_EQ(AtlasBytes(), before);
    ExpectSameAtlas(bakedAtlas, readAtlas);
    for (float size : UiFont::kBakedPixels) {
        EXPECT_EQ(reading.FontFor(size)->FontSize, size);
        EXPECT_NE(reading.FontFor(size)->FindGlyphNoFallback(0x65B0), nullptr);
    }
}

// Writes each damaged version over the atlas file and expects Refresh to succeed anyway, with the
// right glyphs, and to leave the file as the first bake wrote it. This relies on the same
// characters baking to the same bytes each time.
TEST_F(FontAtlasFileTest, DamagedOrStaleFileIsBakedOverAndRewritten) {
    {
        UiFont font(FLICKBALL_FONT_FILE, baked);
        ImFontAtlas atlas;
        font.Refresh(atlas);
    }
    const std::string good = AtlasBytes();
    // Keeps the offsets below in range: bytes 30 and 40 and the cut of 100 from the end.
    ASSERT_GT(good.size(), 1000u);
    std::string flipped = good;
    // Changes one bit and leaves the length alone, so comparing sizes would not find it.
    flipped[flipped.size() / 2] ^= 0x40;
    std::string otherKey = good;
    otherKey[30] ^= 0x01;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not an atlas", "GIF89a and then some"},
        {"truncated", good.substr(0, good.size() - 100)},
        {"header only", good.substr(0, 40)},
        {"flipped pixel", flipped},
        {"baked under another key", otherKey},
        {"trailing bytes", good + "x"},
    };
    for (const auto& c : cases) {
        WriteAtlas(c.bytes);
        UiFont font(FLICKBALL_FONT_FILE, baked);
        ImFontAtlas atlas;
        ASSERT_TRUE(font.Refresh(atlas)) << c.name;
        EXPECT_TRUE(atlas.IsBuilt()) << c.name;
        EXPECT_NE(font.FontFor(32)->FindGlyphNoFallback(0x65B0), nullptr) << c.name;
        EXPECT_EQ(AtlasBytes(), good) << c.name;
    }
    // The last case left a good file behind, so it is removed to try the case of no file at all.
    fs::remove(baked.atlas);
    UiFont font(FLICKBALL_FONT_FILE, baked);
    ImFontAtlas atlas;
    font.Refresh(atlas);
    EXPECT_EQ(AtlasBytes(), good) << "missing";
}

TEST_F(FontAtlasFileTest, OnlyTheBakeOfTheGamesCharactersIsKept) {
    UiFont font(FLICKBALL_FONT_FILE, baked);
    ImFontAtlas atlas;
    font.Refresh(atlas);
    const std::string first = AtlasBytes();
    // A character outside the characters file makes the next Refresh bake again. The new glyph is
    // usable from memory, but the file must keep the first bake, or it would come to depend on the
    // texts a run happened to show.
    font.Note("記");
    ASSERT_TRUE(font.Refresh(atlas));
    EXPECT_NE(font.FontFor(16)->FindGlyphNoFallback(0x8A18), nullptr);
    EXPECT_EQ(AtlasBytes(), first);
}

// Without a readable characters file the font still bakes: ASCII is there from the start, while 新
// is missing because no text has brought it yet.
TEST(UiFont, MissingCharactersFileBakesAsTextsCome) {
    UiFont font(FLICKBALL_FONT_FILE, {"/nonexistent/ui-font.chars", ""});
    ImFontAtlas atlas;
    ASSERT_TRUE(font.Refresh(atlas));
    EXPECT_EQ(font.FontFor(16)->FindGlyphNoFallback(0x65B0), nullptr);
    EXPECT_NE(font.FontFor(16)->FindGlyphNoFallback('A'), nullptr);
}
