#include "platform/render/UiFont.h"

#include <stdexcept>

#include "platform/core/ReadFile.h"

namespace engine {
namespace {

constexpr size_t kMaxFontBytes = size_t{64} << 20;

}  // namespace

UiFont::UiFont(const std::string& path) {
    std::string bytes;
    auto problem = ReadFile(path, kMaxFontBytes, bytes);
    if (problem || bytes.empty()) {
        throw std::runtime_error("cannot read the UI font " + path + " (" + problem.value_or("empty") + ")");
    }
    data_.assign(bytes.begin(), bytes.end());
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
