/*
 * Saves a baked font atlas as one binary file and restores it. The file is a magic line, the key,
 * a checksum and a body; the body holds the atlas header, each font's header with its glyphs, the
 * custom rectangles and the pixels. Save builds the body in memory first, because the checksum
 * stands before it. Load checks the magic, key and checksum before ReadAtlas parses the body in
 * the same order, so a change to one side's layout needs the same change on the other.
 */
#include "platform/render/FontAtlasFile.h"

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/OutputFile.h"
#include "platform/core/ReadFile.h"

namespace engine {
namespace {

// 64 MiB. This is tighter than the 16384 by 16384 limit in ReadAtlas, which alone would allow 256
// MiB of pixels.
constexpr size_t kMaxAtlasBytes = size_t{64} << 20;
constexpr std::string_view kMagic = "flickball font atlas 1\n";
// ImGui keeps an entry for each line width from 0 to the maximum, both included, hence the one
// extra.
constexpr int kUvLines = IM_DRAWLIST_TEX_LINES_WIDTH_MAX + 1;

// These structs go to and from the file as raw memory, which is only valid for trivially copyable
// types.
static_assert(std::is_trivially_copyable_v<ImFontGlyph> &&
              std::is_trivially_copyable_v<ImFontAtlasCustomRect>);

struct AtlasHeader {
    int32_t width;
    int32_t height;
    int32_t fonts;
    int32_t customRects;
    int32_t packIdMouseCursors;
    int32_t packIdLines;
    ImVec2 uvWhitePixel;
    ImVec4 uvLines[kUvLines];
};

struct FontHeader {
    float size;
    float ascent;
    float descent;
    int32_t metricsTotalSurface;
    int32_t glyphs;
};

class Writer {
  public:
    template <class T>
    void Put(const T& value) {
        Bytes(&value, sizeof value);
    }
    void Bytes(const void* data, size_t size) { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

// Reads a value at a time; once past the end every read fails.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}
    template <class T>
    bool Get(T& value) {
        return Bytes(&value, sizeof value);
    }
    // Compares with the bytes left, since at_ + size could overflow; at_ never passes the end, so
    // the subtraction cannot wrap. A failed read copies nothing and leaves the position where it
    // was.
    bool Bytes(void* out, size_t size) {
        if (size > text_.size() - at_) return false;
        std::memcpy(out, text_.data() + at_, size);
        at_ += size;
        return true;
    }
    bool done() const { return at_ == text_.size(); }

  private:
    std::string_view text_;
    size_t at_ = 0;
};

// Returns false at the first value that does not fit, leaving the atlas half filled; Load then
// clears it. Whatever is allocated here is therefore handed to the atlas before the next read that
// can fail.
bool ReadAtlas(Reader& in, ImFontAtlas& atlas, std::span<ImFont*> fonts) {
    AtlasHeader header{};
    if (!in.Get(header) || header.fonts != static_cast<int32_t>(fonts.size())) return false;
    if (header.width <= 0 || header.height <= 0 || header.width > 16384 || header.height > 16384)
        return false;
    if (header.customRects < 0 || header.customRects > 64) return false;
    for (ImFont*& font : fonts) {
        FontHeader f{};
        // ImGui's lookup table holds 16-bit glyph indices and reserves 0xFFFF for a missing glyph,
        // so the count must stay below it.
        if (!in.Get(f) || f.glyphs <= 0 || f.glyphs >= 0xFFFF) return false;
        font = IM_NEW(ImFont);
        // The atlas owns the font from here on, so its Clear also deletes a font whose glyphs fail
        // to load.
        atlas.Fonts.push_back(font);
        font->Glyphs.resize(f.glyphs);
        if (!in.Bytes(font->Glyphs.Data, sizeof(ImFontGlyph) * static_cast<size_t>(f.glyphs))) return false;
        font->FontSize = f.size;
        font->Ascent = f.ascent;
        font->Descent = f.descent;
        font->MetricsTotalSurface = f.metricsTotalSurface;
        font->ContainerAtlas = &atlas;
        for (const ImFontGlyph& glyph : font->Glyphs) {
            // The lookup table is sized by the highest codepoint, so this test has to come before
            // it is built.
            if (glyph.Codepoint > IM_UNICODE_CODEPOINT_MAX) return false;
        }
        // The table is not in the file; it is rebuilt from the glyphs.
        font->BuildLookupTable();
    }
    atlas.CustomRects.resize(header.customRects);
    if (!in.Bytes(atlas.CustomRects.Data,
                  sizeof(ImFontAtlasCustomRect) * static_cast<size_t>(header.customRects)))
        return false;
    // The stored pointers belonged to the process that saved the file and mean nothing in this
    // one.
    for (ImFontAtlasCustomRect& rect : atlas.CustomRects) rect.Font = nullptr;
    size_t pixels = static_cast<size_t>(header.width) * static_cast<size_t>(header.height);
    // The atlas releases its pixels with ImGui's own allocator, so they must come from it too.
    atlas.TexPixelsAlpha8 = static_cast<unsigned char*>(IM_ALLOC(pixels));
    // The body must end exactly at the last pixel; leftover bytes mean that the layout does not
    // match.
    if (!in.Bytes(atlas.TexPixelsAlpha8, pixels) || !in.done()) return false;
    atlas.TexWidth = header.width;
    atlas.TexHeight = header.height;
    atlas.TexUvScale =
        ImVec2(1.0f / static_cast<float>(header.width), 1.0f / static_cast<float>(header.height));
    atlas.TexUvWhitePixel = header.uvWhitePixel;
    std::memcpy(atlas.TexUvLines, header.uvLines, sizeof header.uvLines);
    atlas.PackIdMouseCursors = header.packIdMouseCursors;
    atlas.PackIdLines = header.packIdLines;
    // Marks the atlas as built, so ImGui does not bake it again.
    atlas.TexReady = true;
    return true;
}

}  // namespace

// To chain, pass one call's result as the next call's seed. Twenty bytes are taken as two words
// and four single bytes.
uint64_t HashBytes(const void* data, size_t size, uint64_t seed) {
    // FNV-1a over eight bytes at a time, then the tail byte by byte.
    constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t h = seed ^ 0xcbf29ce484222325ull ^ size;
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; size -= 8, p += 8) {
        uint64_t word;
        // Copied because p need not be aligned for a 64-bit read.
        std::memcpy(&word, p, 8);
        h = (h ^ word) * kPrime;
        // Multiplying carries a change only towards higher bits; the shift brings it back down to
        // the lower ones.
        h ^= h >> 29;
    }
    for (; size > 0; --size, ++p) h = (h ^ *p) * kPrime;
    return h ^ (h >> 32);
}

// After a false return the entries in `fonts` must not be used: clearing the atlas deletes the
// fonts they may point to.
bool FontAtlasFile::Load(const std::filesystem::path& file, uint64_t key, ImFontAtlas& atlas,
                         std::span<ImFont*> fonts) {
    std::string text;
    // A true result from ReadFile means failure here.
    if (ReadFile(file.string(), kMaxAtlasBytes, text)) return false;
    const size_t head = kMagic.size() + 2 * sizeof(uint64_t);
    // The size test also covers the two 8-byte reads that follow the magic: 23 + 16 = 39 bytes,
    // with the body starting at offset 39.
    if (text.size() < head || std::string_view(text).substr(0, kMagic.size()) != kMagic) return false;
    uint64_t storedKey = 0;
    uint64_t checksum = 0;
    std::memcpy(&storedKey, text.data() + kMagic.size(), sizeof storedKey);
    std::memcpy(&checksum, text.data() + kMagic.size() + sizeof storedKey, sizeof checksum);
    std::string_view body = std::string_view(text).substr(head);
    // The key is compared first, so a file baked from something else is turned down without
    // hashing its body.
    if (storedKey != key || HashBytes(body.data(), body.size(), key) != checksum) return false;
    Reader in(body);
    if (ReadAtlas(in, atlas, fonts)) return true;
    atlas.Clear();
    return false;
}

void FontAtlasFile::Save(const std::filesystem::path& file, uint64_t key, const ImFontAtlas& atlas) {
    // Without 8-bit pixels there is nothing to store.
    if (!atlas.TexPixelsAlpha8) return;
    Writer body;
    AtlasHeader header{
        atlas.TexWidth,           atlas.TexHeight,   atlas.Fonts.Size,      atlas.CustomRects.Size,
        atlas.PackIdMouseCursors, atlas.PackIdLines, atlas.TexUvWhitePixel, {}};
    // An array member cannot be initialised from another array, so it starts as zeros and is
    // copied in here.
    std::memcpy(header.uvLines, atlas.TexUvLines, sizeof header.uvLines);
    body.Put(header);
    for (const ImFont* font : atlas.Fonts) {
        body.Put(FontHeader{font->FontSize, font->Ascent, font->Descent, font->MetricsTotalSurface,
                            font->Glyphs.Size});
        body.Bytes(font->Glyphs.Data, sizeof(ImFontGlyph) * static_cast<size_t>(font->Glyphs.Size));
    }
    body.Bytes(atlas.CustomRects.Data,
               sizeof(ImFontAtlasCustomRect) * static_cast<size_t>(atlas.CustomRects.Size));
    body.Bytes(atlas.TexPixelsAlpha8,
               static_cast<size_t>(atlas.TexWidth) * static_cast<size_t>(atlas.TexHeight));

    std::error_code error;
    // The error code overload reports a failure without throwing, and the result is ignored
    // because saving is optional.
    std::filesystem::create_directories(file.parent_path(), error);
    OutputFile out(file.string());
    out.Write(kMagic);
    const uint64_t checksum = HashBytes(body.text.data(), body.text.size(), key);
    // Load reads the key and then the checksum at fixed offsets, so this order must stay.
    out.Write(std::string_view(reinterpret_cast<const char*>(&key), sizeof key));
    out.Write(std::string_view(reinterpret_cast<const char*>(&checksum), sizeof checksum));
    out.Write(body.text);
    out.Commit();
}

}  // namespace engine
