/*
 * Keeps the UI font's bytes and the characters to cover, and fills an ImGui atlas with the font at
 * several sizes. The constructor reads the font and any list of known characters; Refresh then
 * rebuilds the atlas when it is marked stale, and FontFor picks among the results. The first
 * rebuild may come from a baked file, while later ones are baked in memory. FontFor has fonts to
 * give only after a Refresh.
 */
#include "platform/render/UiFont.h"

#include <cstdint>
#include <stdexcept>

#include "platform/core/AssetDir.h"
#include "platform/core/ReadFile.h"
#include "platform/render/FontAtlasFile.h"

namespace engine {
namespace {

constexpr size_t kMaxFontBytes = size_t{64} << 20;
constexpr size_t kMaxCharactersBytes = size_t{1} << 20;

ImFontConfig BakeSettings() {
    ImFontConfig config;
    // The bytes stay in UiFont's data_, and an atlas that owned them would free them itself. They
    // must therefore outlive the atlas's use of them.
    config.FontDataOwnedByAtlas = false;
    // Oversampling triples the atlas for little gain at these sizes.
    config.OversampleH = 1;
    config.OversampleV = 1;
    return config;
}

}  // namespace

BakedFont BakedFont::In(const std::filesystem::path& dir) {
    return {dir / "ui-font.chars", dir / "ui-font.atlas"};
}

BakedFont BakedFont::OfThisBuild() {
#ifdef __EMSCRIPTEN__
    // Empty paths turn off both the character list and the atlas file.
    return {};
#else
    // Beside the build rather than in the data directory: that one is each player's, and often new (tests,
    // benchmarks), while the bake follows only the build's font and texts.
    BakedFont installed = In(AssetPath("font"));
    return std::filesystem::exists(installed.characters)
               ? installed
               : In(std::filesystem::path(FLICKBALL_BUILD_DIR) / "font");
#endif
}

UiFont::UiFont(const std::string& path, BakedFont baked) : atlasFile_(std::move(baked.atlas)) {
    auto problem = ReadFile(path, kMaxFontBytes, data_);
    if (problem || data_.empty()) {
        throw std::runtime_error("cannot read the UI font " + path + " (" + problem.value_or("empty") + ")");
    }
    std::string characters;
    // ReadFile returns a problem or nothing, so the text is added only on success. A missing list
    // is no error: coverage just starts without it.
    if (!baked.characters.empty() && !ReadFile(baked.characters.string(), kMaxCharactersBytes, characters)) {
        coverage_.Add(characters);
    }
}

bool UiFont::Refresh(ImFontAtlas& atlas) {
    if (!stale_) return false;
    stale_ = false;
    // Held in a member because ImGui keeps only a pointer to the ranges until the atlas is built.
    ranges_ = coverage_.Ranges();
    // This destroys the atlas's earlier fonts, so pointers from FontFor must be fetched again
    // after a refresh that returns true.
    atlas.Clear();
    if (atlasFile_.empty()) {
        Bake(atlas);
        return true;
    }
    const uint64_t key = Key(atlas);
    if (!FontAtlasFile::Load(atlasFile_, key, atlas, fonts_)) {
        Bake(atlas);
        FontAtlasFile::Save(atlasFile_, key, atlas);
    }
    // Forgetting the path limits the file to the first rebuild, so coverage that grows later does
    // not overwrite it.
    atlasFile_.clear();
    return true;
}

ImFont* UiFont::FontFor(float pixels) const {
    for (size_t i = 0; i < kBakedPixels.size(); ++i) {
        // The first size that is large enough wins, so text is shrunk rather than enlarged; this
        // relies on the sizes being in ascending order. Requests beyond the largest get the last
        // font.
        if (kBakedPixels[i] >= pixels) return fonts_[i];
    }
    return fonts_.back();
}

void UiFont::Bake(ImFontAtlas& atlas) {
    ImFontConfig config = BakeSettings();
    for (size_t i = 0; i < kBakedPixels.size(); ++i) {
        fonts_[i] = atlas.AddFontFromMemoryTTF(data_.data(), static_cast<int>(data_.size()), kBakedPixels[i],
                                               &config, ranges_.data());
        if (!fonts_[i]) throw std::runtime_error("cannot bake the UI font");
    }
    if (!atlas.Build()) throw std::runtime_error("cannot bake the UI font");
}

uint64_t UiFont::Key(const ImFontAtlas& atlas) const {
    const ImFontConfig config = BakeSettings();
    const int settings[] = {IMGUI_VERSION_NUM, config.OversampleH,    config.OversampleV,
                            config.PixelSnapH, atlas.TexGlyphPadding, static_cast<int>(sizeof(ImFontGlyph))};
    // Each hash is passed into the next, so the key depends on the font, ranges, sizes and
    // settings together. A new input to the bake must be added here, or an outdated file would
    // still match. The glyph's size is included because a changed structure would make stored
    // glyphs unreadable.
    uint64_t key = HashBytes(data_.data(), data_.size(), 0);
    key = HashBytes(ranges_.data(), ranges_.size() * sizeof(ImWchar), key);
    key = HashBytes(kBakedPixels.data(), sizeof kBakedPixels, key);
    return HashBytes(settings, sizeof settings, key);
}

}  // namespace engine
