/*
 * Loads TrueType fonts through stb_truetype and turns characters into metrics and atlas images on
 * demand. FaceFor picks this font's face or the fallback's, and both Advance and Glyph go through
 * it, so measuring and drawing agree on the source of a character. Glyph caches its results by
 * character and pixel size and packs new bitmaps into the last page. DecodeUtf8 supplies code
 * points from text.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <stb_truetype.h>

namespace engine
{
struct Font::Face
{
    // The font info keeps a pointer into these bytes, so they must stay alive and unchanged as
    // long as info is used.
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float Scale(float px) const { return stbtt_ScaleForPixelHeight(&info, px); }
    // Glyph index 0 is the font's own "missing" glyph.
    bool Has(uint32_t cp) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0; }
};

namespace
{
// Initialising this constant registers the loader before main code asks for a font. An unreadable
// file gives nullptr quietly, while a bad font logs its error.
const bool registered = []
{
    Resources::RegisterLoader<Font>(
        {".ttf", ".ttc", ".otf"},
        [](const std::filesystem::path& file, std::string_view path) -> std::shared_ptr<Font>
        {
            std::ifstream in(file, std::ios::binary);
            if (!in) return nullptr;
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            std::string error;
            auto f = Font::FromBytes(std::move(bytes), std::string(path), error);
            if (!f) Log::Error("Font " + std::string(path) + ": " + error);
            return f;
        });
    return true;
}();
} // namespace

// Defined here, where Face is complete, because the unique_ptr member needs its full type to
// delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name, std::string& error)
{
    auto face = std::make_unique<Face>();
    face->bytes = std::move(bytes);
    // Rejects data too short for a font header before stb_truetype reads it.
    if (face->bytes.size() < 12)
    {
        error = "not a font file";
        return nullptr;
    }
    int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset))
    {
        error = "not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    // The constructor is private, so std::make_shared cannot be used.
    auto f = std::shared_ptr<Font>(new Font());
    f->name = std::move(name);
    f->face_ = std::move(face);
    return f;
}

std::shared_ptr<Font> Font::LoadOrNull(const std::string& path)
{
    if (auto f = Resources::TryLoad<Font>(path)) return f;
    static std::set<std::string> reported;
    // The insert succeeds once per path, so a text asking for the same missing font again does not
    // repeat the error.
    if (reported.insert(path).second) Log::Error("Missing font \"" + path + "\", drawing placeholder boxes");
    return nullptr;
}

std::shared_ptr<Font> Font::Fallback()
{
    static std::shared_ptr<Font> fallback;
    static std::string loadedPath;
    static bool tried = false;
    // A failed load is remembered too; another attempt is made when fallbackPath changes.
    if (!tried || loadedPath != fallbackPath)
    {
        tried = true;
        loadedPath = fallbackPath;
        fallback = Resources::TryLoad<Font>(fallbackPath);
    }
    return fallback;
}

bool Font::HasGlyph(uint32_t cp) const
{
    return face_->Has(cp);
}

// The returned pointer is not owning. A fallback face stays alive through the static pointer in
// Fallback, so use it at once and do not store it.
const Font::Face* Font::FaceFor(uint32_t cp) const
{
    if (face_->Has(cp)) return face_.get();
    std::shared_ptr<Font> fb = Fallback();
    if (fb && fb.get() != this && fb->face_->Has(cp)) return fb->face_.get();
    return face_.get(); // its own "missing" box
}

float Font::Ascent(float px) const
{
    return static_cast<float>(face_->ascent) * face_->Scale(px);
}
float Font::Descent(float px) const
{
    return static_cast<float>(face_->descent) * face_->Scale(px);
}
float Font::LineHeight(float px) const
{
    // Descent is negative, so subtracting it adds to the height. Ascent 1600, descent -400 and gap
    // 200 at 20 pixels have a scale of 0.01, giving a line of 22.
    return static_cast<float>(face_->ascent - face_->descent + face_->lineGap) * face_->Scale(px);
}

float Font::Advance(uint32_t cp, float px) const
{
    const Face* f = FaceFor(cp);
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f->info, static_cast<int>(cp), &adv, &lsb);
    return static_cast<float>(adv) * f->Scale(px);
}

const GlyphInfo& Font::Glyph(uint32_t cp, int px)
{
    // Clamped before the key is built, so a request for 600 shares the entry of 512.
    px = std::clamp(px, 2, 512);
    auto key = std::make_pair(cp, px);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    GlyphInfo g;
    const Face* f = FaceFor(cp);
    float scale = f->Scale(static_cast<float>(px));
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f->info, static_cast<int>(cp), &adv, &lsb);
    g.advance = static_cast<float>(adv) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&f->info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A glyph with an empty box, such as a space, or one too large for a page skips the atlas: it
    // keeps page -1 but still gets its advance.
    if (w > 0 && h > 0 && w < kPageSize - 2 && h < kPageSize - 2)
    {
        // Shelf packing with a one-pixel gutter; a new page when this one is full.
        if (pages_.empty() || shelfX_ + w + 1 > kPageSize)
        {
            shelfX_ = 1;
            // The next shelf starts past the tallest glyph of the last one: a shelf at 1 with
            // height 20 is followed by one at 22.
            shelfY_ += shelfH_ + 1;
            shelfH_ = 0;
        }
        if (pages_.empty() || shelfY_ + h + 1 > kPageSize)
        {
            auto page = std::make_shared<Texture2D>(kPageSize, kPageSize, TextureFormat::RGBA32, false);
            page->name = name + " atlas " + std::to_string(pages_.size());
            page->wrapMode = TextureWrapMode::Clamp;
            Color32* d = page->data();
            // Texels start white and transparent, and glyphs write just the alpha, so the vertex
            // colour alone decides the text's colour.
            std::fill(d, d + static_cast<size_t>(kPageSize) * kPageSize, Color32{255, 255, 255, 0});
            pages_.push_back(page);
            shelfX_ = 1;
            shelfY_ = 1;
            shelfH_ = 0;
        }
        std::vector<unsigned char> bitmap(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeCodepointBitmap(&f->info, bitmap.data(), w, h, w, scale, scale, static_cast<int>(cp));
        Texture2D& page = *pages_.back();
        Color32* d = page.data();
        // Bitmap rows run downwards; texture rows upwards.
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx)
            {
                int tx = shelfX_ + xx, ty = shelfY_ + (h - 1 - yy);
                d[static_cast<size_t>(ty) * kPageSize + static_cast<size_t>(tx)].a =
                    bitmap[static_cast<size_t>(yy * w + xx)];
            }
        page.Apply();
        float inv = 1.0f / static_cast<float>(kPageSize);
        // Glyphs go into the newest page, so its index is the last one.
        g.page = static_cast<int>(pages_.size()) - 1;
        g.uv = {static_cast<float>(shelfX_) * inv, static_cast<float>(shelfY_) * inv,
                static_cast<float>(shelfX_ + w) * inv, static_cast<float>(shelfY_ + h) * inv};
        // The box is measured with y down from the baseline, so its bottom y1 is negated. A box
        // from -10 to 3 is 13 high and starts 3 below the baseline.
        g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        shelfX_ += w + 1;
        shelfH_ = std::max(shelfH_, h);
    }
    // Map nodes do not move, so the returned reference stays valid when later glyphs are added.
    return glyphs_.emplace(key, g).first->second;
}

std::u32string DecodeUtf8(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
    {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; 0 marks a stray continuation byte or an
        // impossible lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size())
        {
            // Skipping a single byte lets decoding resume at the next valid lead. A three-byte
            // character cut after two bytes gives two U+FFFD.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k)
        {
            auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
            {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
            // 0xE9.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Surrogates and values past U+10FFFF are rejected even when their bytes are well formed;
        // ED A0 80 gives three U+FFFD.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}
} // namespace engine
