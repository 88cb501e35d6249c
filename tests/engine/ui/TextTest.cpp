/*
 * Tests text in two stages: ComputeLayout(), which yields line widths, glyph positions and the
 * chosen size, and Paint(), which turns the glyphs into indexed quads in a draw list. MakeText()
 * builds each subject under the fixture's canvas, and a test then changes the settings it cares
 * about before laying out or painting. The font tests rely on the shipped font files being
 * present, and cover both the fallback font and a font that cannot be found.
 */
#include "engine/ui/Text.h"

#include "UiFixture.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Font.h"

using namespace engine;

class TextTest : public UiFixture
{
protected:
    Text* MakeText(const std::string& s, float w, float h, const char* font = "Font/DejaVuSans")
    {
        GameObject* go = GameObject::Create("Text", canvas->transform());
        auto* rt = RectTransform::Ensure(go);
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({0, 0});
        Text* t = go->AddComponent<Text>();
        t->SetFont(std::string(font));
        t->text = s;
        t->fontSize = 30;
        return t;
    }
};

TEST_F(TextTest, WrapsAtTheRectangleWidthBetweenWords)
{
    Text* t = MakeText("sweet cream cone", 150, 300);
    ASSERT_NE(t->font(), nullptr) << "the generated folder should hold the shipped fonts";
    Text::Layout l = t->ComputeLayout();
    ASSERT_GE(l.lineWidths.size(), 2u);
    for (float w : l.lineWidths)
        EXPECT_LE(w, 150.0f);
    // No word is split: every line starts with the first letter of a word.
    for (size_t i = 0; i < l.glyphs.size(); ++i)
        if (i > 0 && l.glyphs[i].line != l.glyphs[i - 1].line)
        {
            // Both words that can begin a later line, "cream" and "cone", start with c, so the
            // check holds wherever the wrap falls.
            uint32_t c = l.glyphs[i].codepoint;
            EXPECT_TRUE(c == 'c') << "line starts with " << c;
        }
}

TEST_F(TextTest, ChineseBreaksBetweenCharactersAndComesFromTheFallback)
{
    Text* t = MakeText("甜品店甜品店甜品店甜品店", 100, 400);
    ASSERT_NE(t->font(), nullptr);
    ASSERT_NE(Font::Fallback(), nullptr);
    EXPECT_FALSE(t->font()->HasGlyph(0x751C)) << "DejaVu has no CJK; the fallback font draws it";
    EXPECT_TRUE(Font::Fallback()->HasGlyph(0x751C));
    Text::Layout l = t->ComputeLayout();
    // With an advance above 20, as checked below, at most four characters fit in 100 units, so
    // twelve need at least three lines.
    EXPECT_GE(l.lineWidths.size(), 3u);
    EXPECT_GT(t->font()->Advance(0x751C, 30), 20.0f) << "a full-width advance from the fallback";
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle)
{
    Text* t = MakeText("ab", 400, 100);
    t->alignment = TextAnchor::MiddleCenter;
    Text::Layout centre = t->ComputeLayout();
    t->alignment = TextAnchor::UpperRight;
    Text::Layout right = t->ComputeLayout();
    float w = centre.lineWidths[0];
    // The rectangle is 400 wide about its centre, so x runs from -200 to 200: a centred line
    // starts at -w / 2 and a right-aligned one at 200 - w. Y grows upwards, so the upper line has
    // the larger pen y.
    EXPECT_NEAR(centre.glyphs[0].pen.x, -w / 2, 0.01f);
    EXPECT_NEAR(right.glyphs[0].pen.x, 200 - w, 0.01f);
    EXPECT_GT(right.glyphs[0].pen.y, centre.glyphs[0].pen.y);
}

TEST_F(TextTest, BestFitShrinksToFit)
{
    Text* t = MakeText("a long caption that must fit", 200, 40);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 60;
    // Without wrapping the caption stays on one line, so the width of 200 has to be met by a
    // smaller size, between the minimum of 8 and the usual 30.
    t->wrap = false;
    Text::Layout l = t->ComputeLayout();
    EXPECT_LT(l.size, 30);
    EXPECT_GE(l.size, 8);
    EXPECT_LE(l.extent.x, 200.5f);
}

TEST_F(TextTest, MissingFontDrawsBoxesAndLogsOnce)
{
    Text* t = MakeText("Hi there", 400, 100, "Font/NoSuchFont");
    // A second text asks for the same absent font, so the single error counted below shows that
    // the failure is not logged again for each text.
    Text* again = MakeText("x", 100, 100, "Font/NoSuchFont");
    EXPECT_EQ(t->font(), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Font/NoSuchFont"));
    DrawList2D list;
    t->Paint({&list, 1.0f, 1.0f});
    // "Hi there" has eight characters, but the space draws nothing; each box is two triangles,
    // hence six indices.
    EXPECT_EQ(list.indices.size(), 7u * 6u) << "a box for each of the seven visible characters";
    (void)again;
}

TEST_F(TextTest, PaintsOneTexturedQuadPerVisibleGlyph)
{
    Text* t = MakeText("Sweet 店", 600, 100);
    DrawList2D list;
    t->Paint({&list, 1.0f, 1.0f});
    // Five letters and one Chinese character make six quads; the space adds none.
    EXPECT_EQ(list.indices.size(), 6u * 6u);
    ASSERT_FALSE(list.batches.empty());
    EXPECT_EQ(list.batches[0].texture->width(), Font::kPageSize);
    // The atlas holds coverage in alpha somewhere.
    auto atlas = std::dynamic_pointer_cast<Texture2D>(list.batches[0].texture);
    ASSERT_NE(atlas, nullptr);
    int covered = 0;
    for (const Color32& c : atlas->GetPixels32())
        covered += c.a > 128;
    EXPECT_GT(covered, 50);
}
