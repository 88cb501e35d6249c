/*
 * Breaks a string into lines, places its characters in the widget's rectangle and paints a quad
 * for each visible one. Paint asks ComputeLayout for positions; that runs LayoutAt at one size, or
 * at several while searching for the best fit, and then moves the resulting block into the
 * rectangle. The font is resolved on first use by EnsureFont, so reading a description merely
 * records its path. With no font, layout and painting both continue on fixed proportions of the
 * size.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{
REGISTER_COMPONENT(Text)

namespace
{
// Also counts the ideographic space, 0x3000, so it is trimmed at line ends like the others.
bool IsSpace(uint32_t c)
{
    return c == ' ' || c == '\t' || c == 0x3000;
}
/// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(uint32_t c)
{
    return c >= 0x2E80;
}

const std::pair<const char*, TextAnchor> kAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};
} // namespace

// Loads at once and marks the font as resolved even if the result is null, so EnsureFont does not
// fall back to the default.
void Text::SetFont(const std::string& path)
{
    fontPath_ = path;
    font_ = Font::LoadOrNull(path);
    fontResolved_ = true;
}

Font* Text::EnsureFont()
{
    if (!fontResolved_)
    {
        // Set before loading, so a font that fails to load is not looked up again at each layout.
        // A font object set earlier is kept.
        fontResolved_ = true;
        if (!font_) font_ = Font::LoadOrNull(fontPath_.empty() ? Font::defaultPath : fontPath_);
    }
    return font_.get();
}

// Lays out at a fixed size in block space: x starts at 0 on each line, y is 0 for the first line
// and falls by one line height for each next one. A maxWidth of 0 turns wrapping off.
Text::Layout Text::LayoutAt(int size, float maxWidth)
{
    Layout out;
    out.size = size;
    Font* f = EnsureFont();
    float s = static_cast<float>(size);
    // Without a font, size 20 gives an advance of 12, a line height of 23 before line spacing and
    // an ascent of 18.
    auto advance = [&](uint32_t cp) { return f ? f->Advance(cp, s) : s * 0.6f; };
    out.lineHeight = (f ? f->LineHeight(s) : s * 1.15f) * lineSpacing;
    out.ascent = f ? f->Ascent(s) : s * 0.9f;
    std::u32string cps = DecodeUtf8(text);

    // Break into lines of code points.
    std::vector<std::u32string> lines;
    std::u32string line;
    float width = 0;
    size_t lastBreak = std::u32string::npos; // index in line after which we may break
    for (uint32_t cp : cps)
    {
        if (cp == '\r') continue;
        if (cp == '\n')
        {
            lines.push_back(line);
            line.clear();
            width = 0;
            lastBreak = std::u32string::npos;
            continue;
        }
        float a = advance(cp);
        // Spaces may hang past the edge rather than start a new line. The check for an empty line
        // lets a character wider than the whole width still take a place, instead of leaving an
        // empty line before it.
        if (wrap && maxWidth > 0 && width + a > maxWidth && !line.empty() && !IsSpace(cp))
        {
            if (BreaksAnywhere(cp) || lastBreak == std::u32string::npos)
            {
                // Break right here: before a wide character, or inside a word too long for a line.
                while (!line.empty() && IsSpace(line.back()))
                    line.pop_back();
                lines.push_back(line);
                line.clear();
            }
            else
            {
                // With advances of 10 and a width of 40, "ab cd" overflows at d with lastBreak at
                // 2: "ab" is emitted without its space, "c" is carried over and d then joins it.
                std::u32string head = line.substr(0, lastBreak + 1);
                line = line.substr(lastBreak + 1);
                while (!head.empty() && IsSpace(head.back()))
                    head.pop_back();
                lines.push_back(head);
            }
            // The carried part opens the new line, so its width is measured again. It holds no
            // break position, since the cut was made at the last one.
            width = 0;
            for (uint32_t c : line)
                width += advance(c);
            lastBreak = std::u32string::npos;
        }
        line.push_back(cp);
        width += a;
        if (IsSpace(cp) || BreaksAnywhere(cp)) lastBreak = line.size() - 1;
    }
    // Pushed even when empty, so an empty text or a final newline still takes up a line of height.
    lines.push_back(line);

    float y = 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        float x = 0;
        for (uint32_t cp : lines[i])
        {
            out.glyphs.push_back({cp, {x, y}, static_cast<int>(i)});
            x += advance(cp);
        }
        // Trailing spaces do not count for alignment.
        float w = x;
        for (auto it = lines[i].rbegin(); it != lines[i].rend() && IsSpace(*it); ++it)
            w -= advance(*it);
        out.lineWidths.push_back(w);
        out.extent.x = std::max(out.extent.x, w);
        y -= out.lineHeight;
    }
    out.extent.y = out.lineHeight * static_cast<float>(lines.size());
    return out;
}

// For best fit, searches for the largest size that fits between the two limits. The smallest size
// is used even if it does not fit.
Text::Layout Text::ComputeLayout()
{
    Rect r = rectTransform()->rect();
    Layout l;
    if (resizeTextForBestFit)
    {
        int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
        l = LayoutAt(lo, r.width);
        while (lo < hi)
        {
            // Rounding up is what ends the loop: with lo 10 and hi 11, rounding down would test 10
            // forever. The layout kept in l is the one for lo.
            int mid = (lo + hi + 1) / 2;
            Layout t = LayoutAt(mid, r.width);
            // With wrapping on, height alone decides; otherwise the widest line must fit too. The
            // small margin absorbs rounding.
            bool fits = t.extent.y <= r.height + 0.01f && (wrap || t.extent.x <= r.width + 0.01f);
            if (fits)
            {
                lo = mid;
                l = std::move(t);
            }
            else
                hi = mid - 1;
        }
        if (l.size != lo) l = LayoutAt(lo, r.width);
    }
    else
        l = LayoutAt(std::max(1, fontSize), r.width);

    // Place the block in the rectangle.
    int a = static_cast<int>(alignment);
    // Relies on TextAnchor being declared row by row, three to a row: MiddleRight is 5, giving
    // column 2 and row 1.
    int col = a % 3, row = a / 3;
    float top;
    if (row == 0)
        top = r.yMax();
    else if (row == 1)
        top = r.center().y + l.extent.y * 0.5f;
    else
        top = r.yMin() + l.extent.y;
    // Lines taller than the font's own (line spacing above 1) share the extra above their ascent.
    float lead = std::max(0.0f, (l.lineHeight - l.lineHeight / std::max(lineSpacing, 0.01f)) * 0.5f);
    for (PlacedGlyph& g : l.glyphs)
    {
        float w = l.lineWidths[static_cast<size_t>(g.line)];
        float x0 = col == 0 ? r.xMin() : (col == 1 ? r.center().x - w * 0.5f : r.xMax() - w);
        // Turns block space into the rectangle's local space; the ascent takes the pen from the
        // line's top to its baseline.
        g.pen = {x0 + g.pen.x, top + g.pen.y - l.ascent - lead};
    }
    if (truncate)
    {
        float bottom = r.yMin();
        float lineHeight = l.lineHeight;
        // A line goes when its bottom edge lies over half a unit below the rectangle. With top
        // 100, bottom 0 and height 30, the third line ends at 10 and stays, the fourth ends at -20
        // and is dropped. The extent and line widths still count dropped lines.
        l.glyphs.erase(
            std::remove_if(l.glyphs.begin(), l.glyphs.end(),
                           [&](const PlacedGlyph& g)
                           { return top - lineHeight * static_cast<float>(g.line + 1) < bottom - 0.5f; }),
            l.glyphs.end());
    }
    return l;
}

// Measures the unwrapped text at fontSize; best fit plays no part.
float Text::preferredWidth()
{
    return LayoutAt(std::max(1, fontSize), 0).extent.x;
}

// Depends on the current rectangle width, so the width has to be settled before this is asked.
float Text::preferredHeight()
{
    return LayoutAt(std::max(1, fontSize), rectTransform()->rect().width).extent.y;
}

void Text::Paint(const PaintContext& ctx)
{
    if (text.empty()) return;
    Color32 c = DrawColor(ctx.alpha);
    if (c.a == 0) return;
    Layout l = ComputeLayout();
    Font* f = EnsureFont();
    float s = static_cast<float>(l.size);
    if (!f)
    {
        // No font: a box per visible character keeps the text's place visible.
        for (const PlacedGlyph& g : l.glyphs)
        {
            if (IsSpace(g.codepoint)) continue;
            Rect box{g.pen.x + s * 0.08f, g.pen.y, s * 0.44f, s * 0.7f};
            PaintQuad(ctx, Texture2D::White(), box, {0, 0, 1, 1}, c);
        }
        return;
    }
    // Glyphs are requested at their size in pixels and scaled back to local units by k. Size 20 at
    // a pixel scale of 1.5 asks for 30 pixels, so k is 2/3 and a glyph 30 pixels wide covers 20
    // units.
    int px = std::max(2, static_cast<int>(std::lround(s * ctx.pixelScale)));
    float k = s / static_cast<float>(px);
    for (const PlacedGlyph& g : l.glyphs)
    {
        if (IsSpace(g.codepoint)) continue;
        const GlyphInfo& gi = f->Glyph(g.codepoint, px);
        // A negative page cannot index the page list, so such a glyph is skipped.
        if (gi.page < 0) continue;
        Rect box{g.pen.x + gi.offset.x * k, g.pen.y + gi.offset.y * k, gi.size.x * k, gi.size.y * k};
        PaintQuad(ctx, f->pages()[static_cast<size_t>(gi.page)], box, gi.uv, c);
    }
}

void Text::Deserialize(ComponentReader& r)
{
    Graphic::Deserialize(r);
    r.Read("text", text);
    r.Read("fontSize", fontSize);
    std::string s;
    if (r.Read("font", s))
    {
        fontPath_ = s;
        // Makes EnsureFont run its lookup at the next layout instead of loading here.
        fontResolved_ = false;
    }
    if (r.Read("alignment", s))
    {
        bool found = false;
        // An unknown name leaves the alignment as it was.
        for (auto& [n, a] : kAnchors)
            if (s == n) alignment = a, found = true;
        if (!found) Log::Error("Text on " + r.self()->Path() + ": unknown alignment " + s);
    }
    r.Read("lineSpacing", lineSpacing);
    // Any value but "Overflow" wraps, while any value but "Truncate" keeps the lines that run
    // below.
    if (r.Read("horizontalOverflow", s)) wrap = s != "Overflow";
    if (r.Read("verticalOverflow", s)) truncate = s == "Truncate";
    r.Read("resizeTextForBestFit", resizeTextForBestFit);
    r.Read("resizeTextMinSize", resizeTextMinSize);
    r.Read("resizeTextMaxSize", resizeTextMaxSize);
}
} // namespace engine
