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
    font_ = atlas.AddFontFromMemoryTTF(data_.data(), static_cast<int>(data_.size()), kBakedPixels, &config,
                                       ranges_.data());
    if (!font_ || !atlas.Build()) throw std::runtime_error("cannot bake the UI font");
    return true;
}

}  // namespace engine
