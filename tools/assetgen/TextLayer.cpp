/*
 * Draws a line of text into a grid of coverage values and can grow that grid for an outline.
 * TextCoverage loads the font, shrinks the size until the line fits, then copies each glyph's
 * texels from the font's pages along a moving pen. Dilate takes the finished grid and returns a
 * new one of the same size. Both use row-major grids of w * h values.
 */
#include "TextLayer.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace assetgen
{
namespace
{
// Loaded fonts stay in the cache for the life of the process, while a failed load is not stored
// and is tried again. No lock guards the map, so calls must not overlap between threads.
std::shared_ptr<engine::Font> LoadFont(const std::string& file, std::string& error)
{
    static std::map<std::string, std::shared_ptr<engine::Font>> cache;
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        error = "cannot read the font " + file + " (install the font package)";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = engine::Font::FromBytes(std::move(bytes), file, error);
    if (font) cache[file] = font;
    return font;
}

float Num(const nlohmann::json& o, const char* key, float fallback)
{
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}
} // namespace

// The grid is sized and zeroed before the font is loaded, so a failure leaves it blank. Empty text
// succeeds with a blank grid too.
bool TextCoverage(const nlohmann::json& o, int w, int h, std::vector<float>& coverage, std::string& error)
{
    coverage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f);
    std::string file = o.value("font", std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    auto font = LoadFont(file, error);
    if (!font) return false;
    std::u32string text = engine::DecodeUtf8(o.value("text", std::string()));
    float cx = 0.5f, cy = 0.5f;
    if (auto it = o.find("center");
        it != o.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        cx = (*it)[0].get<float>(), cy = (*it)[1].get<float>();

    // Glyphs are drawn at whole pixel sizes: 0.6 of a 64 pixel height is 38.4 and becomes 38.
    int px = std::max(2, static_cast<int>(Num(o, "size", 0.6f) * static_cast<float>(h)));
    auto width = [&](int size)
    {
        float sum = 0;
        for (char32_t c : text)
            sum += font->Advance(c, static_cast<float>(size));
        return sum;
    };
    // The line is measured again at each smaller size. At 2 pixels the search stops even if the
    // text is still too wide, and the overhang is clipped below.
    while (px > 2 && width(px) > 0.94f * static_cast<float>(w))
        --px;

    float size = static_cast<float>(px);
    float penX = cx * static_cast<float>(w) - width(px) * 0.5f;
    // Centres the span between descent and ascent on cy. With an ascent of 30 and a descent of
    // -10, the baseline lies 10 rows below the centre.
    float baseline = cy * static_cast<float>(h) - (font->Ascent(size) + font->Descent(size)) * 0.5f;
    for (char32_t c : text)
    {
        const engine::GlyphInfo& g = font->Glyph(c, px);
        // A glyph with no page draws nothing, but the pen still moves on by its advance.
        if (g.page >= 0)
        {
            const auto& page = *font->pages()[static_cast<size_t>(g.page)];
            const auto& texels = page.GetPixels32();
            // The product may land just under a whole texel, so it is rounded; truncating could
            // read one column too early.
            int ax = static_cast<int>(std::lround(g.uv.x * engine::Font::kPageSize));
            int ay = static_cast<int>(std::lround(g.uv.y * engine::Font::kPageSize));
            int gw = static_cast<int>(g.size.x), gh = static_cast<int>(g.size.y);
            int x0 = static_cast<int>(std::lround(penX + g.offset.x));
            int y0 = static_cast<int>(std::lround(baseline + g.offset.y));
            for (int gy = 0; gy < gh; ++gy)
                for (int gx = 0; gx < gw; ++gx)
                {
                    int x = x0 + gx, y = y0 + gy;
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    float a =
                        static_cast<float>(texels[static_cast<size_t>(ay + gy) * engine::Font::kPageSize +
                                                  static_cast<size_t>(ax + gx)]
                                               .a) /
                        255.0f;
                    float& d =
                        coverage[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                    // Glyph boxes can overlap, and taking the larger value keeps a neighbour's
                    // empty texels from erasing ink already drawn.
                    d = std::max(d, a);
                }
        }
        penX += g.advance;
    }
    return true;
}

// Each output pixel takes the strongest source value nearby, weighted by distance. Results go to a
// separate grid, because growing in place would feed new values back into the search. Work per
// pixel rises with the square of the radius: radius 4 reads up to 81 values.
std::vector<float> Dilate(const std::vector<float>& coverage, int w, int h, float radius)
{
    std::vector<float> out(coverage.size(), 0.0f);
    // Rounding up is enough, as the next column out lies at least radius + 1 away, where the
    // weight is zero.
    int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float best = 0;
            // Full coverage cannot be exceeded, so the remaining rows are skipped once it is
            // reached.
            for (int dy = -r; dy <= r && best < 1.0f; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                {
                    int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    float dist = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // The edge fades over one pixel: with radius 3 the weight is 1 at distance
                    // 2.5, 0.5 at 3 and 0 at 3.5.
                    float edge = std::clamp(radius + 0.5f - dist, 0.0f, 1.0f);
                    best = std::max(
                        best,
                        coverage[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)] *
                            edge);
                }
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = best;
        }
    return out;
}
} // namespace assetgen
