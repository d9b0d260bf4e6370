// Bakes the UI font at build time, so that the game's first start skips it: writes the characters of the
// game's sources (the browser build cuts its font down to the same ones) and the atlas baked from them.
// Usage: flickball_bake_font FONT OUT_DIR SOURCE...
#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/OutputFile.h"
#include "platform/core/ReadFile.h"
#include "platform/render/FontAtlasFile.h"
#include "platform/render/GlyphCoverage.h"
#include "platform/render/UiFont.h"

using namespace engine;

namespace {

constexpr size_t kMaxSourceBytes = size_t{16} << 20;

std::string Utf8Of(const std::vector<ImWchar>& ranges) {
    std::vector<ImWchar> characters;
    for (size_t i = 0; ranges[i] != 0; i += 2) {
        for (unsigned c = ranges[i]; c <= ranges[i + 1]; ++c) characters.push_back(static_cast<ImWchar>(c));
    }
    std::string text(characters.size() * 4 + 1, '\0');
    int size = ImTextStrToUtf8(text.data(), static_cast<int>(text.size()), characters.data(),
                               characters.data() + characters.size());
    text.resize(static_cast<size_t>(size));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: flickball_bake_font FONT OUT_DIR SOURCE..." << std::endl;
        return 2;
    }
    GlyphCoverage coverage;
    for (int i = 3; i < argc; ++i) {
        std::string text;
        if (auto problem = ReadFile(argv[i], kMaxSourceBytes, text)) {
            std::cerr << "flickball_bake_font: cannot read " << argv[i] << " (" << *problem << ")"
                      << std::endl;
            return 1;
        }
        coverage.Add(text);
    }
    BakedFont baked = BakedFont::In(argv[2]);
    std::error_code error;
    std::filesystem::create_directories(argv[2], error);
    OutputFile characters(baked.characters.string());
    characters.Write(Utf8Of(coverage.Ranges()));
    if (auto problem = characters.Commit()) {
        std::cerr << "flickball_bake_font: cannot write " << baked.characters << " (" << *problem << ")"
                  << std::endl;
        return 1;
    }
    // Baked afresh: the build only runs this when the font or the texts changed.
    std::filesystem::remove(baked.atlas, error);
    try {
        UiFont font(argv[1], baked);
        ImFontAtlas atlas;
        font.Refresh(atlas);
    } catch (const std::exception& e) {
        std::cerr << "flickball_bake_font: " << e.what() << std::endl;
        return 1;
    }
    if (!std::filesystem::exists(baked.atlas)) {
        std::cerr << "flickball_bake_font: cannot write " << baked.atlas << std::endl;
        return 1;
    }
    return 0;
}
