// The shared control records: DrawFrame's tiling of borders, corners and
// glass (whole tiles only, in drawing order, bounded), the frame reader over
// a kinds file with missing and doubled pieces, the keyword tables and the
// factory's refusals.
#include "gui/control_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "engine/xml_file.h"
#include "gui/base_control.h"
#include "gui/control_factory.h"
#include "sprites/textured_rects_list.h"
#include "support/test_support.h"

namespace {

using GUI::FrameDesc;

// Integer copy of a laid quad, so whole expected lists compare with one EXPECT_EQ through the
// defaulted ==.
struct Quad {
    int left, top, right, bottom;
    bool operator==(const Quad&) const = default;
};

// Lets gtest print a failing quad as (left, top, right, bottom) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Quad& q)
{
    return out << "(" << q.left << ", " << q.top << ", " << q.right << ", " << q.bottom << ")";
}

// Copies the list's quads in drawing order, converting each float edge to int (toward zero); the
// tests rely on that order.
std::vector<Quad> Quads(CTexturedRectsList& list)
{
    std::vector<Quad> quads;
    for (int i = 0; i < list.GetRectCount(); ++i) {
        const FLOAT_RECT r = list.GetRect(unsigned(i))->GetRect();
        quads.push_back({int(r.left), int(r.top), int(r.right), int(r.bottom)});
    }
    return quads;
}

// Square corner whose texture rectangle matches its size at the origin; dis_x and dis_y shift
// where the corner is laid.
GUI::FrameCornerDesc Corner(int size, int dis_x = 0, int dis_y = 0)
{
    GUI::FrameCornerDesc corner;
    corner.width = size;
    corner.height = size;
    corner.tex_rect = FLOAT_RECT(0, 0, float(size), float(size));
    corner.disX = dis_x;
    corner.disY = dis_y;
    return corner;
}

// Border piece with a texture rectangle of its own size at the origin.
GUI::FrameElementDesc Piece(int width, int height)
{
    GUI::FrameElementDesc piece;
    piece.width = width;
    piece.height = height;
    piece.tex_rect = FLOAT_RECT(0, 0, float(width), float(height));
    return piece;
}

} // namespace

TEST(DrawFrame, LaysWholeTilesBetweenCornersInDrawingOrder)
{
    // Top pieces 20 wide between 16-wide corners: on a 100-wide frame the run spans 16..84, and
    // three whole tiles reach 76, leaving 8 pixels bare. The right corners start at 100 - 16 = 84
    // and the bottom ones at 40 - 16 = 24.
    FrameDesc corners16_top20;
    corners16_top20.top = Piece(20, 8);
    corners16_top20.top_left = corners16_top20.top_right = corners16_top20.bottom_left =
        corners16_top20.bottom_right = Corner(16);

    // A 32x32 glass tile at (10, 20) over 100x50: columns end at 42, 74 and 106, one row ends at
    // 52, and the rest stays bare because only whole tiles are laid.
    FrameDesc tiled_glass;
    tiled_glass.glass.tiled = true;
    tiled_glass.glass.tex_rect = FLOAT_RECT(64, 0, 96, 32);

    // Stretched glass is one quad; margins of 3 and -3 turn 100..260 into 103..257, so the right
    // margin is added to the right edge.
    FrameDesc stretched_glass;
    stretched_glass.glass.tex_rect = FLOAT_RECT(0, 0, 8, 32);
    stretched_glass.glass.mg_left = stretched_glass.glass.mg_top = 3;
    stretched_glass.glass.mg_right = stretched_glass.glass.mg_bottom = -3;

    // Zero-width texture rectangle: the glass is skipped entirely.
    FrameDesc empty_glass;
    empty_glass.glass.tex_rect = FLOAT_RECT(5, 5, 5, 5);

    // No corners: the 15-wide bottom tiles run from 10, and two fit before 50. The 8-wide left and
    // 6-wide right sides each take four 10-high tiles; the bottom sits at 60 - 4 = 56.
    FrameDesc sides_only;
    sides_only.left = Piece(8, 10);
    sides_only.right = Piece(6, 10);
    sides_only.bottom = Piece(15, 4);

    FrameDesc full; // one of each piece: glass, top, bottom, left, right, four corners
    full.glass.tex_rect = FLOAT_RECT(0, 0, 8, 8);
    full.top = full.bottom = full.left = full.right = Piece(8, 8);
    full.top_left = full.top_right = full.bottom_left = full.bottom_right = Corner(8);

    // The top-left corner moved by (-4, -2) covers -4..4, so the top run starts at 4. The
    // top-right corner at 40 - 8 + 4 = 36 ends it, and three 10-wide tiles reach 34.
    FrameDesc shifted_corners;
    shifted_corners.top = Piece(10, 4);
    shifted_corners.top_left = Corner(8, -4, -2);
    shifted_corners.top_right = Corner(8, 4, -2);

    struct Case {
        const char* name;
        FrameDesc frame;
        FLOAT_RECT rect;
        std::vector<Quad> quads;
    };
    const Case cases[] = {
        {"three 20-wide tiles fill 60 of the 68 pixels between 16-wide corners", corners16_top20,
         FLOAT_RECT(0, 0, 100, 40),
         {{16, 0, 36, 8}, {36, 0, 56, 8}, {56, 0, 76, 8}, {0, 0, 16, 16}, {84, 0, 100, 16}, {0, 24, 16, 40},
          {84, 24, 100, 40}}},
        {"a frame narrower than its corners gets no top tiles", corners16_top20, FLOAT_RECT(0, 0, 24, 40),
         {{0, 0, 16, 16}, {8, 0, 24, 16}, {0, 24, 16, 40}, {8, 24, 24, 40}}},
        {"tiled 32x32 glass over 100x50 lays 3 columns and 1 row", tiled_glass, FLOAT_RECT(10, 20, 110, 70),
         {{10, 20, 42, 52}, {42, 20, 74, 52}, {74, 20, 106, 52}}},
        {"stretched glass adds the right and bottom margins", stretched_glass, FLOAT_RECT(100, 50, 260, 90),
         {{103, 53, 257, 87}}},
        {"a glass of zero size is not laid", empty_glass, FLOAT_RECT(0, 0, 100, 100), {}},
        {"without corners the borders run from edge to edge", sides_only, FLOAT_RECT(10, 20, 50, 60),
         {{10, 56, 25, 60}, {25, 56, 40, 60},
          {10, 20, 18, 30}, {10, 30, 18, 40}, {10, 40, 18, 50}, {10, 50, 18, 60},
          {44, 20, 50, 30}, {44, 30, 50, 40}, {44, 40, 50, 50}, {44, 50, 50, 60}}},
        {"glass first, then top, bottom, left, right and the corners", full, FLOAT_RECT(0, 0, 24, 24),
         {{0, 0, 24, 24}, {8, 0, 16, 8}, {8, 16, 16, 24}, {0, 8, 8, 16}, {16, 8, 24, 16}, {0, 0, 8, 8},
          {16, 0, 24, 8}, {0, 16, 8, 24}, {16, 16, 24, 24}}},
        {"corner offsets move the corners and the ends of the run", shifted_corners, FLOAT_RECT(0, 0, 40, 20),
         {{4, 0, 14, 4}, {14, 0, 24, 4}, {24, 0, 34, 4}, {-4, -2, 4, 6}, {36, -2, 44, 6}}},
    };
    for (const Case& c : cases) {
        CTexturedRectsList list;
        // None of the expected lists holds this quad, so DrawFrame must clear the list before
        // laying.
        list.AddRect(FLOAT_RECT(1, 1, 2, 2), FLOAT_RECT(0, 0, 1, 1)); // left from an earlier layout
        GUI::DrawFrame(&list, c.rect, c.frame);
        EXPECT_EQ(Quads(list), c.quads) << c.name;
    }
}

// 1x1 tiles over a 2e9-square rectangle would need far more quads than one draw holds. Laying
// stops at kMaxQuadsPerDraw and logs exactly one error.
TEST(DrawFrame, TinyTilesOverAHugeRectangleStopAtOneDrawCall)
{
    FrameDesc frame;
    frame.top = Piece(1, 1);
    frame.glass.tiled = true;
    frame.glass.tex_rect = FLOAT_RECT(0, 0, 1, 1);
    CScopedLogCapture log;
    CTexturedRectsList list;
    GUI::DrawFrame(&list, FLOAT_RECT(0, 0, 2000000000.0f, 2000000000.0f), frame);
    EXPECT_EQ(list.GetRectCount(), int(CTexturedRectsList::kMaxQuadsPerDraw));
    EXPECT_EQ(log.CountAt(LOG_ERROR), 1u);
    EXPECT_TRUE(log.Contains("Error: frame needs more than 16384 quads"));
}

TEST(DrawFrame, EveryShippedPanelIsGlazedUpToItsBorders)
{
    // Glass is laid in whole tiles: a panel whose inside is no whole number
    // of tiles shows the menu through a strip along its edge.
    CXMLFile kinds(test_support::ShippedData("Settings/controls.xml").string());
    const FrameDesc frame = GUI::ReadFrameDesc(kinds.SelectNode("//Controls/Panels/Panel"));
    // Size of one glass tile, taken from its texture rectangle.
    const int tile_w = int(frame.glass.tex_rect.Width());
    const int tile_h = int(frame.glass.tex_rect.Height());
    ASSERT_TRUE(frame.glass.tiled);
    ASSERT_GT(tile_w, 0);

    CXMLFile dialogs(test_support::ShippedData("Settings/Dialogs.xml").string());
    const CXMLNodeList panels = dialogs.SelectNodes("//Dialogs/*/Control[@type='PANEL']");
    ASSERT_GT(panels.GetCount(), 10);
    // Each PANEL control in the shipped dialogs is laid with the shipped panel frame.
    for (int i = 0; i < panels.GetCount(); ++i) {
        const GUI::ControlPlacement at = GUI::ReadControlPlacement(panels[i]);
        const FLOAT_RECT rect(at.left, at.top, at.left + at.width, at.top + at.height);
        CTexturedRectsList list;
        GUI::DrawFrame(&list, rect, frame);
        int right = 0, bottom = 0;
        // Quads of exactly the tile size are taken as glass tiles; their farthest right and bottom
        // edges must meet the panel's edges offset by the glass margins.
        for (const Quad& q : Quads(list)) {
            if (q.right - q.left == tile_w && q.bottom - q.top == tile_h)
                right = std::max(right, q.right), bottom = std::max(bottom, q.bottom);
        }
        const std::string panel = "the panel at " + std::to_string(int(at.left)) + ", " + std::to_string(int(at.top));
        EXPECT_EQ(right, int(rect.right) - frame.glass.mg_right) << panel;
        EXPECT_EQ(bottom, int(rect.bottom) - frame.glass.mg_bottom) << panel;
    }
}

TEST(ControlKinds, FrameReaderTakesDefaultsForMissingPiecesAndTheFirstOfTwo)
{
    CXMLFile file(test_support::Fixture("gui/odd_kinds.xml").string());
    CScopedLogCapture log;
    // The fixture has doubled and missing pieces. The first of two elements is kept and logged as
    // "Many Nodes", and missing pieces stay zero.
    const FrameDesc frame = GUI::ReadFrameDesc(file.SelectNode("//Controls/Panels/Panel"));

    EXPECT_EQ(frame.texture, "Textures\\frame.png");
    EXPECT_EQ(frame.top.width, 12) << "the first of two Top elements";
    EXPECT_TRUE(log.Contains("Error: Many Nodes!"));
    EXPECT_EQ(frame.bottom.width, 0);
    EXPECT_EQ(frame.bottom.tex_rect.right, 0.0f) << "three numbers give the zero rectangle";
    EXPECT_EQ(frame.left.height, 0) << "missing pieces are zero";
    EXPECT_EQ(frame.top_left.disX, -3);
    EXPECT_EQ(frame.top_left.disY, 2);
    EXPECT_EQ(frame.top_left.tex_rect.right, 16.0f);
    EXPECT_EQ(frame.bottom_right.width, 0);
    EXPECT_TRUE(frame.glass.tiled);
    EXPECT_EQ(frame.glass.mg_right, -4);
    EXPECT_EQ(frame.glass.tex_rect.bottom, 40.0f);

    // A kind without any child draws nothing at all.
    CTexturedRectsList list;
    // With every piece zero, no glass, border or corner passes its size checks, so nothing is
    // laid.
    GUI::DrawFrame(&list, FLOAT_RECT(0, 0, 200, 100), GUI::ReadFrameDesc(file.SelectNode("//Controls/Empty")));
    EXPECT_EQ(list.GetRectCount(), 0);
}

TEST(ControlKinds, PixelNumbersAreCutToTheScreenRangeWithALineEach)
{
    CXMLFile file(test_support::Fixture("gui/odd_kinds.xml").string());
    CScopedLogCapture log;
    // Out-of-range pixel numbers are cut to plus or minus kMax. The expected values put texture
    // coordinates on their own bound of 65536.
    const FrameDesc frame = GUI::ReadFrameDesc(file.SelectNode("//Controls/Far"));
    const GUI::ControlPlacement placement = GUI::ReadControlPlacement(file.SelectNode("//Controls/Far/Control"));
    constexpr int kMax = GUI::kMaxPixels;
    const struct {
        const char* what;
        double value, expected;
    } cases[] = {
        {"top width", double(frame.top.width), kMax},
        {"top height", double(frame.top.height), -kMax},
        {"top tex_rect right", frame.top.tex_rect.right, 65536},
        {"top tex_rect bottom", frame.top.tex_rect.bottom, -65536},
        {"corner disX", double(frame.top_left.disX), kMax},
        {"corner disY", double(frame.top_left.disY), -kMax}, // at the end of the range: kept
        {"corner width", double(frame.top_left.width), 16},
        {"glass mg_top", double(frame.glass.mg_top), kMax},
        {"glass mg_bottom", double(frame.glass.mg_bottom), -kMax},
        {"glass mg_left", double(frame.glass.mg_left), kMax}, // kept
        {"glass mg_right", double(frame.glass.mg_right), -kMax},
        {"left", placement.left, kMax},
        {"top", placement.top, -kMax},
        {"width", placement.width, kMax},
        {"height", placement.height, 800},
    };
    // Fifteen values: the corner width, the height, disY and mg_left lie within range and are
    // kept, so eleven are cut.
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.what;
    // One line for each number cut, and none for the others.
    EXPECT_EQ(log.CountAt(LOG_WARNING), 11u);
    // Each warning names the element, the attribute, the value read, the range and the value it
    // was cut to.
    EXPECT_TRUE(log.Contains("<Top> width = 2147483647 is outside -100000..100000, cut to 100000"));
    EXPECT_TRUE(log.Contains("<Control> left = 2147483647 is outside -100000..100000, cut to 100000"));

    // The numbers of the shipped kinds and dialogs all lie inside their ranges.
    log.Clear();
    CXMLFile shipped(test_support::ShippedData("Settings/controls.xml").string());
    // Every shipped button, panel and progress-bar kind is read, and none may log a warning.
    for (const char* kinds : {"//Controls/Buttons/Button", "//Controls/Panels/Panel", "//Controls/ProgressBars/ProgressBar"}) {
        const CXMLNodeList list = shipped.SelectNodes(kinds);
        for (int i = 0; i < list.GetCount(); ++i)
            GUI::ReadFrameDesc(list[i]);
    }
    EXPECT_EQ(log.CountAt(LOG_WARNING), 0u);
}

TEST(ControlKinds, KeywordsAreExact)
{
    // Matching is exact: lower case, a missing underscore, the empty string and a trailing space
    // all give -1.
    const std::pair<const char*, int> kinds[] = {
        {"BUTTON", 0},   {"PANEL", 1},     {"TRACKBAR", 2},     {"LABEL", 3},        {"IMAGE", 4},
        {"LISTBOX", 5},  {"EDIT", 6},      {"CHECK_BOX", 7},    {"PROGRESS_BAR", 8}, {"PAGECONTROL", 9},
        {"GLYPH", 10},   {"button", -1},   {"CHECKBOX", -1},    {"", -1},            {"BUTTON ", -1},
    };
    for (const auto& [keyword, kind] : kinds)
        EXPECT_EQ(GUI::GetControlKind(keyword), kind) << keyword;

    CScopedLogCapture log;
    EXPECT_EQ(GUI::GetOrientation("VERTICAL"), 0);
    EXPECT_EQ(GUI::GetOrientation("HORIZONTAL"), 1);
    EXPECT_TRUE(log.Entries().empty());
    // An unknown orientation falls back to 1, the value HORIZONTAL gives, and logs one warning.
    EXPECT_EQ(GUI::GetOrientation("vertical"), 1);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LOG_WARNING);
    EXPECT_EQ(log.Entries()[0].text, "Warning: unknown orientation 'vertical'!");
}

TEST(ControlFactory, RefusesUnknownTypesAndReadsPlacementsAsIntegers)
{
    CXMLFile file(test_support::Fixture("gui/odd_kinds.xml").string());
    const CXMLNodeList controls = file.SelectNodes("//Controls/Sample/Control");
    ASSERT_EQ(controls.GetCount(), 4);

    CScopedLogCapture log;
    // A default CXMLNode is invalid: the factory returns null and logs nothing.
    EXPECT_EQ(CreateControl(nullptr, CXMLNode()), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "an invalid node is refused silently";

    // Type 'button' fails because keywords are case-sensitive, and the error quotes the type as
    // read.
    EXPECT_EQ(CreateControl(nullptr, controls[0]), nullptr);
    EXPECT_TRUE(log.Contains("Error: Unknown control 'button'!"));
    EXPECT_EQ(CreateControl(nullptr, controls[1]), nullptr);
    EXPECT_TRUE(log.Contains("Error: Unknown control ''!"));

    const GUI::ControlPlacement placement = GUI::ReadControlPlacement(controls[2]);
    EXPECT_EQ(placement.id, "ID_FRACTION");
    EXPECT_EQ(placement.left, 10.0f) << "10.7 is cut to 10";
    EXPECT_EQ(placement.top, -3.0f);
    EXPECT_EQ(placement.width, 0.0f);
    EXPECT_EQ(placement.height, 16.0f);
    // Missing attributes give an empty id and a left of 0.
    const GUI::ControlPlacement defaults = GUI::ReadControlPlacement(controls[3]);
    EXPECT_EQ(defaults.id, "");
    EXPECT_EQ(defaults.left, 0.0f);
}
