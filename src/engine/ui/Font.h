#pragma once

#include "engine/core/Vector.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
/// Where a rasterised glyph sits in the font's atlas pages and how it is placed on the pen (pixels at
/// the size it was made for, y up from the baseline).
struct GlyphInfo
{
    int page = -1; // -1: nothing to draw (space)
    Vector4 uv;    // u0, v0, u1, v1
    Vector2 offset;
    Vector2 size;
    float advance = 0;
};

/// A TrueType font (or the first face of a collection) loaded by resource path ("Font/DejaVuSans").
/// Glyphs are rasterised on demand into atlas textures per pixel size; a character the font lacks is
/// taken from the fallback font (a CJK-capable one), so Latin and Chinese mix in one text.
class Font
{
public:
    std::string name;

    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name, std::string& error);
    /// nullptr and one logged error for the path when it is missing (texts then draw placeholder boxes).
    static std::shared_ptr<Font> LoadOrNull(const std::string& path);
    /// The font characters missing elsewhere come from (nullptr when it is not installed).
    static std::shared_ptr<Font> Fallback();
    static inline std::string fallbackPath = "Font/wqy-microhei";
    static inline std::string defaultPath = "Font/DejaVuSans";

    ~Font();
    bool HasGlyph(uint32_t codepoint) const;
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const; // negative
    float LineHeight(float pixelSize) const;
    /// Pen advance of a character at a pixel size (from the fallback when this font lacks it).
    float Advance(uint32_t codepoint, float pixelSize) const;
    /// The rasterised glyph at an integer pixel size; rasterises it on first use.
    const GlyphInfo& Glyph(uint32_t codepoint, int pixelSize);
    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }

    static constexpr int kPageSize = 1024;

private:
    struct Face;
    Font() = default;
    const Face* FaceFor(uint32_t codepoint) const;

    std::unique_ptr<Face> face_;
    std::map<std::pair<uint32_t, int>, GlyphInfo> glyphs_;
    std::vector<std::shared_ptr<Texture2D>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

/// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
} // namespace engine
