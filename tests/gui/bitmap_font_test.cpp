// Layout, measurement and quads of the bitmap fonts: proportional letters at
// the style's height, spacing, alignment, the "?" fallback, UTF-8 decoding,
// the 512-glyph bound, broken strips, and shadows on whole pixels.
#include "gui/bitmap_font.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "gui_rig.h"

using gui_rig::Font;
using gui_rig::Strip;

namespace {

// 'A' is 10x20 texels at x = 100; 'W' 20x20 follows; Zhe (U+0416) 12x20 and
// '?' 8x20 sit in a second strip of another height (40 texels).
CFontDescr TestFont()
{
    return Font({Strip(0, 20, 100, {{'A', 10}, {'W', 20}}), Strip(30, 70, 0, {{0x416, 24}, {'?', 16}})});
}

struct Glyph {
    float left, top, right, bottom;
};

std::vector<Glyph> Layout(CBaseBitmapFont& font, float x, float y, const std::string& text, int* count = nullptr)
{
    const int glyphs = font.BuildString(x, y, text.c_str());
    if (count != nullptr)
        *count = glyphs;
    std::vector<Glyph> out;
    for (int g = 0; g < glyphs; ++g) {
        const FLOAT_RECT& r = font.GlyphScreenRect(g);
        out.push_back({r.left, r.top, r.right, r.bottom});
    }
    return out;
}

} // namespace

TEST(BitmapFontLayout, LettersScaleToTheHeightAndAlignmentMovesByThePenTravel)
{
    CBaseBitmapFont font;
    ASSERT_EQ(font.AddFont(TestFont(), nullptr), S_OK);
    font.SetStyle(0, 30.0f, 5.0f);

    // Left: 10x20 becomes 15x30, the pen moves on by 15 + 5.
    auto glyphs = Layout(font, 100, 40, "AA");
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(glyphs[0].left, 100);
    EXPECT_FLOAT_EQ(glyphs[0].right, 115);
    EXPECT_FLOAT_EQ(glyphs[0].top, 40);
    EXPECT_FLOAT_EQ(glyphs[0].bottom, 70);
    EXPECT_FLOAT_EQ(glyphs[1].left, 120);

    // Right at 300: the travel (40) counts the spacing after the last letter.
    font.SetStyle(1, 30.0f, 5.0f);
    glyphs = Layout(font, 300, 40, "AA");
    EXPECT_FLOAT_EQ(glyphs[0].left, 260);
    EXPECT_FLOAT_EQ(glyphs[1].right, 295);
    EXPECT_FLOAT_EQ(glyphs[1].top, 40);

    // Centre: half the travel to the left and half the height up.
    font.SetStyle(2, 30.0f, 5.0f);
    glyphs = Layout(font, 300, 40, "AA");
    EXPECT_FLOAT_EQ(glyphs[0].left, 280);
    EXPECT_FLOAT_EQ(glyphs[0].top, 25);

    // Any other stored alignment lays out left.
    font.SetStyle(7, 30.0f, 5.0f);
    EXPECT_FLOAT_EQ(Layout(font, 300, 40, "A")[0].left, 300);

    // The measure leaves out the last spacing and keeps the alignment.
    font.SetStyle(1, 30.0f, 5.0f);
    EXPECT_EQ(font.GetStringWidth("AA"), 35);
    EXPECT_EQ(font.GetAlignment(), 1);
    EXPECT_EQ(font.GetStringWidth(""), 0);

    // Heights no int width can follow give the nearest int, never garbage.
    const struct {
        float height;
        int width;
    } measures[] = {
        {1000.0f, 1005},
        {1e30f, std::numeric_limits<int>::max()},
        {4e9f, std::numeric_limits<int>::max()},
        {-1e30f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& m : measures) {
        font.SetStyle(0, m.height, 5.0f);
        EXPECT_EQ(font.GetStringWidth("AA"), m.width) << m.height;
    }
}

TEST(BitmapFontLayout, Utf8TextFindsItsLettersAndFallsBackToQuestionMark)
{
    CBaseBitmapFont font;
    font.AddFont(TestFont(), nullptr);
    font.SetStyle(0, 20.0f, 0.0f);
    // Zhe is two UTF-8 bytes and one letter; its strip is 40 texels high, so
    // 24 texels become 12 pixels. 'z' is missing and becomes the '?' letter,
    // as does a stray continuation byte.
    int count = 0;
    const auto glyphs = Layout(font, 0, 0, "\xD0\x96z\x80", &count);
    ASSERT_EQ(count, 3);
    EXPECT_FLOAT_EQ(glyphs[0].right, 12);
    EXPECT_FLOAT_EQ(font.GlyphTextureRect(0).top, 30);
    for (int g : {1, 2}) {
        EXPECT_FLOAT_EQ(font.GlyphTextureRect(g).left, 24) << g;
        EXPECT_FLOAT_EQ(font.GlyphTextureRect(g).right, 40) << g;
    }
    int line = -1, letter = -1;
    EXPECT_TRUE(font.FindGlyph('W', &line, &letter));
    EXPECT_EQ(line, 0);
    EXPECT_EQ(letter, 1);
    EXPECT_FALSE(font.FindGlyph('z', &line, &letter));
}

TEST(BitmapFontLayout, WithoutAQuestionMarkTheMissingLetterLeavesAGap)
{
    struct Case {
        const char* name;
        CFontDescr font;
        float expected_second_left;
    };
    // The gap is 10 pixels on a strip of at most two letters, else the
    // unscaled width of the strip's first letter.
    const Case cases[] = {
        {"two letters", Font({Strip(0, 20, 0, {{'A', 10}, {'B', 10}})}), 10 + 10},
        {"three letters", Font({Strip(0, 20, 0, {{'A', 10}, {'B', 10}, {'C', 10}})}), 10 + 10},
        {"wide first letter", Font({Strip(0, 20, 0, {{'A', 14}, {'B', 10}, {'C', 10}})}), 14 + 14},
    };
    for (const Case& c : cases) {
        CBaseBitmapFont font;
        font.AddFont(c.font, nullptr);
        font.SetStyle(0, 20.0f, 0.0f);
        int count = 0;
        const auto glyphs = Layout(font, 0, 0, "AzA", &count);
        ASSERT_EQ(count, 2) << c.name;
        EXPECT_FLOAT_EQ(glyphs[1].left, c.expected_second_left) << c.name;
    }
}

TEST(BitmapFontLayout, LongTextStopsAt512GlyphsAndAnEmptyContainerLaysOutNothing)
{
    CBaseBitmapFont empty;
    EXPECT_EQ(empty.BuildString(0, 0, "AAA"), 0);
    EXPECT_EQ(empty.GetStringWidth("AAA"), 0);

    CBaseBitmapFont font;
    font.AddFont(TestFont(), nullptr);
    EXPECT_EQ(font.BuildString(0, 0, std::string(600, 'A').c_str()), 512);
    // 300 two-byte letters are 600 bytes and 300 glyphs.
    std::string zhe;
    for (int i = 0; i < 300; ++i)
        zhe += "\xD0\x96";
    EXPECT_EQ(font.BuildString(0, 0, zhe.c_str()), 300);
}

TEST(BitmapFontLayout, StripWithoutHeightIsReportedAndDrawsNoWidth)
{
    CScopedLogCapture log;
    CBaseBitmapFont font;
    font.AddFont(Font({Strip(5, 5, 0, {{'A', 10}})}), nullptr);
    font.SetStyle(0, 20.0f, 3.0f);
    int count = 0;
    const auto glyphs = Layout(font, 50, 0, "AA", &count);
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(log.Contains("Invalid Zero Value (CBaseBitmapFont::BuildString)"));
    for (const Glyph& g : glyphs) {
        EXPECT_TRUE(std::isfinite(g.right));
        EXPECT_FLOAT_EQ(g.right - g.left, 0.0f);
    }
    EXPECT_FLOAT_EQ(glyphs[1].left, 53);
}

TEST(BitmapFontContainer, IndicesAndLimitsAreChecked)
{
    CBaseBitmapFont font;
    for (int i = 0; i < 3; ++i) {
        int index = -1;
        ASSERT_EQ(font.AddFont(TestFont(), &index), S_OK);
        EXPECT_EQ(index, i);
    }
    const std::pair<int, HRESULT> active[] = {{2, S_OK}, {3, E_FAIL}, {-1, E_FAIL}};
    for (const auto& [index, expected] : active)
        EXPECT_EQ(font.SetActiveFont(index), expected) << index;
    int current = -1;
    EXPECT_EQ(font.GetActiveFont(&current), S_OK);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(font.GetActiveFont(nullptr), E_FAIL);
    for (int alignment : {0, 1, 2})
        EXPECT_EQ(font.SetAlignment(alignment), S_OK);
    EXPECT_EQ(font.SetAlignment(3), E_FAIL);
    EXPECT_EQ(font.GetAlignment(), 2);

    while (font.GetFontCount() < CBaseBitmapFont::MAX_FONTS_IN_CONTAINER)
        font.AddFont(CFontDescr(), nullptr);
    EXPECT_EQ(font.AddFont(CFontDescr(), nullptr), E_FAIL);
    EXPECT_EQ(font.GetFontCount(), 256);
}

class BitmapFontQuads : public gui_rig::GuiTest {};

TEST_F(BitmapFontQuads, ShadowQuadsComeFirstOnWholePixelsInTheShadowColour)
{
    CBitmapFont font;
    font.ResetStyle();
    ASSERT_EQ(font.AddFont(Font({Strip(0, 20, 0, {{'A', 10}})}, "Textures\\letters.tga"), nullptr), S_OK);
    ASSERT_TRUE(font.GetRenderer()->HasTexture());
    font.SetStyle(0, 20.0f, 0.75f);
    font.SetShadow(true);
    font.SetShadowOffset(CVector(1.5f, 1.5f));
    font.SetShadowColor(0x80102030);
    font.SetColor(0x00FF00);
    font.SetAlpha(300);
    font.SetZ(0.25f);

    font.Begin();
    font.AddString(99.5f, 50.75f, "AA");
    const auto quads = gui_rig::Quads(font.GetRenderer());
    ASSERT_EQ(quads.size(), 4u);
    // Glyph 0 at (99.5, 50.75): its shadow (101, 52.25) cut to (101, 52).
    EXPECT_FLOAT_EQ(quads[0].left, 101);
    EXPECT_FLOAT_EQ(quads[0].top, 52);
    EXPECT_FLOAT_EQ(quads[0].right, 111);
    EXPECT_FLOAT_EQ(quads[1].left, 99.5f);
    EXPECT_FLOAT_EQ(quads[1].top, 50.75f);
    // Glyph 1 at 110.25: shadow 111.75 cut to 111.
    EXPECT_FLOAT_EQ(quads[2].left, 111);
    EXPECT_FLOAT_EQ(quads[3].left, 110.25f);

    CTexturedRect* shadow = font.GetRenderer()->GetRect(0);
    CTexturedRect* glyph = font.GetRenderer()->GetRect(1);
    EXPECT_EQ(shadow->GetColor(0), 0x80102030u);
    EXPECT_EQ(glyph->GetColor(3), 0xFF00FF00u);
    EXPECT_EQ(font.GetAlpha(), 255);
    EXPECT_FLOAT_EQ(glyph->GetVertices()[0].z, 0.25f);

    // Begin drops the quads; DrawString without shadow makes one per glyph.
    font.SetShadow(false);
    font.DrawString(0, 0, "AAA");
    EXPECT_EQ(font.GetRenderer()->GetRectCount(), 3);
}

// A label fading out (a game message, a notice) takes its shadow and its
// outline along: at every step they keep the shadow colour's own share of
// the letters' alpha, so no dark copy of the text stays once it is gone.
TEST_F(BitmapFontQuads, TheShadowAndTheOutlineFadeWithTheLetters)
{
    CBitmapFont font;
    font.ResetStyle();
    ASSERT_EQ(font.AddFont(Font({Strip(0, 20, 0, {{'A', 10}})}, "Textures\\letters.tga"), nullptr), S_OK);
    font.SetStyle(0, 20.0f, 1.0f);
    font.SetShadow(true);
    font.SetShadowColor(0xC8000000);
    struct Case {
        int outline;
        unsigned alpha;
        unsigned shadow_alpha;
    };
    const Case cases[] = {{0, 255, 0xC8}, {0, 128, 100}, {2, 255, 0xC8}, {2, 51, 40}, {2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("outline " + std::to_string(c.outline) + ", alpha " + std::to_string(c.alpha));
        font.SetOutline(c.outline);
        font.SetAlpha(c.alpha);
        font.Begin();
        font.AddString(40.0f, 30.0f, "A");
        CTexturedRectsList* quads = font.GetRenderer();
        // The outline's eight copies, the drop shadow, then the letter.
        const int shadows = c.outline > 0 ? 9 : 1;
        ASSERT_EQ(quads->GetRectCount(), shadows + 1);
        for (int index = 0; index < shadows; ++index)
            EXPECT_EQ(quads->GetRect(unsigned(index))->GetColor(0) >> 24, c.shadow_alpha) << "shadow " << index;
        EXPECT_EQ(quads->GetRect(unsigned(shadows))->GetColor(0) >> 24, c.alpha) << "the letter";
    }
}

TEST_F(BitmapFontQuads, FontsWithoutBatchesPrintNothingAndDoNotCrash)
{
    CBitmapFont font;
    font.ResetStyle();
    EXPECT_EQ(font.GetRenderer(), nullptr);
    EXPECT_EQ(font.AddString(0, 0, "A"), E_FAIL);
    font.DrawString(0, 0, "A");
    // A font added through the container's interface gets its batch too.
    EXPECT_EQ(static_cast<CBaseBitmapFont&>(font).AddFont(TestFont(), nullptr), S_OK);
    EXPECT_NE(font.GetRenderer(), nullptr);
}

// Emptying the container forgets which font was active: after three fonts
// are freed and one is added, layout, lookup, measure and drawing all use
// the new font 0, in the plain container and in the drawing font alike.
TEST_F(BitmapFontQuads, FreeingTheFontsMakesTheFirstNewFontActive)
{
    // 'A' is 40 x 10 texels here: 120 pixels wide at the height of 30.
    const CFontDescr wide = Font({Strip(0, 10, 0, {{'A', 40}})}, "Textures\\letters.tga");
    CBaseBitmapFont plain;
    CBitmapFont drawing;
    drawing.ResetStyle();
    const struct {
        const char* name;
        CBaseBitmapFont& font;
        std::function<HRESULT(const CFontDescr&)> add;
    } cases[] = {
        {"container", plain, [&](const CFontDescr& f) { return plain.AddFont(f, nullptr); }},
        {"drawing font", drawing, [&](const CFontDescr& f) { return drawing.AddFont(f, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(c.add(TestFont()), S_OK);
        ASSERT_EQ(c.font.SetActiveFont(2), S_OK);
        c.font.FreeFonts();
        int active = -1;
        ASSERT_EQ(c.font.GetActiveFont(&active), S_OK);
        EXPECT_EQ(active, 0);
        EXPECT_EQ(c.font.SetActiveFont(0), E_FAIL) << "no font yet";

        ASSERT_EQ(c.add(wide), S_OK);
        c.font.SetStyle(0, 30.0f, 5.0f);
        int line = -1, letter = -1;
        EXPECT_TRUE(c.font.FindGlyph('A', &line, &letter));
        EXPECT_EQ(letter, 0);
        EXPECT_FALSE(c.font.FindGlyph('W', &line, &letter)) << "the freed fonts had W";
        const auto glyphs = Layout(c.font, 10, 0, "AA");
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(glyphs[0].right, 130);
        EXPECT_EQ(c.font.GetStringWidth("AA"), 245);
    }
    drawing.DrawString(0, 0, "A");
    ASSERT_NE(drawing.GetRenderer(), nullptr);
    const auto quads = gui_rig::Quads(drawing.GetRenderer());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].right, 120);
}
