#include "platform/render/UiFont.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {

UiFont::UiFont(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data_.empty()) throw std::runtime_error("cannot read the UI font " + path);
}

bool UiFont::Refresh(ImFontAtlas& atlas) {
    if (!stale_) return false;
    stale_ = false;
    ranges_ = coverage_.Ranges();
    atlas.Clear();
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    // Oversampling triples the atlas for little gain at these sizes.
    config.OversampleH = 1;
    config.OversampleV = 1;
    for (size_t i = 0; i < kBakedPixels.size(); ++i) {
        fonts_[i] = atlas.AddFontFromMemoryTTF(data_.data(), static_cast<int>(data_.size()), kBakedPixels[i],
                                               &config, ranges_.data());
        if (!fonts_[i]) throw std::runtime_error("cannot bake the UI font");
    }
    if (!atlas.Build()) throw std::runtime_error("cannot bake the UI font");
    return true;
}

ImFont* UiFont::FontFor(float pixels) const {
    for (size_t i = 0; i < kBakedPixels.size(); ++i) {
        if (kBakedPixels[i] >= pixels) return fonts_[i];
    }
    return fonts_.back();
}

}  // namespace engine
