#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A text in its rectangle: font by resource path ("Font/DejaVuSans"; characters the font lacks come
/// from the CJK fallback), size, colour, alignment, wrapping and optional best fit. A missing font draws
/// a box per character.
class Text : public Graphic
{
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool wrap = true;      // horizontal overflow: wrap at the rectangle's width
    bool truncate = false; // vertical overflow: drop lines below the rectangle
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> f) { font_ = std::move(f), fontPath_.clear(); }
    /// Sets the font by resource path (a missing one logs once and draws boxes).
    void SetFont(const std::string& path);

    /// One placed character: its box in local units and the code point.
    struct PlacedGlyph
    {
        uint32_t codepoint;
        Vector2 pen; // baseline origin, local units
        int line;
    };
    struct Layout
    {
        std::vector<PlacedGlyph> glyphs;
        std::vector<float> lineWidths;
        float lineHeight = 0;
        float ascent = 0;
        int size = 0;
        Vector2 extent; // width and height of the text block
    };
    /// Lays the text out in its rectangle at the size it would be drawn with (best fit applied).
    Layout ComputeLayout();
    float preferredWidth();
    float preferredHeight();

    void Paint(const PaintContext& ctx) override;
    void Deserialize(ComponentReader& reader) override;

private:
    Layout LayoutAt(int size, float maxWidth);
    std::shared_ptr<Font> font_;
    std::string fontPath_;
    bool fontResolved_ = false;
    Font* EnsureFont();
};
} // namespace engine
