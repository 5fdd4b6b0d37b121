// The control kinds file's shared records, the frame drawer and the keyword
// tables. Leans on the XML wrapper, the rectangle reader and the sprite batch.
#include "gui/control_kinds.h"

#include <cmath>
#include <limits>

#include "engine/base_graphics.h"
#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/escaped_text.h"
#include "platform/rect.h"
#include "sprites/textured_rects_list.h"

namespace GUI {

std::string g_ControlsFile = "Settings\\controls.xml";

namespace {

// A frame never lays more quads than one draw call takes: a skin with tiny
// tiles over a huge rectangle would otherwise fill memory.
constexpr int kMaxFrameQuads = int(CTexturedRectsList::kMaxQuadsPerDraw);
// A strip cut to kMaxStripTiles by CapStripTiles therefore still fits in the quads that one draw
// call takes.
static_assert(kMaxStripTiles <= kMaxFrameQuads);

// Conversion toward zero, kept inside the int range (NaN gives 0), so that
// rectangles from outside data can never make the conversion undefined.
int Whole(float value)
{
    if (std::isnan(value))
        return 0;
    // Floats near 2^31 are 128 apart, so 2147483520 (2^31 - 128) is the largest float below 2^31.
    // float(INT_MAX) rounds up to 2^31, which would overflow the cast.
    if (value >= 2147483520.0f)
        return std::numeric_limits<int>::max();
    // -2^31 is exact in a float and converts exactly to the int minimum, so values at or below it
    // are clamped to that minimum.
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Tiles of `size` that fit between b and c; none for a size of zero, a span
// that is empty or negative.
long long TileCount(int b, int c, int size)
{
    if (size == 0)
        return 0;
    // The span is taken in long long so that c - b cannot overflow. Division truncates: a span of
    // 25 with size 10 gives 2 tiles and leaves 5 pixels bare, and a span of 30 with size -10 gives
    // -3, which is returned as 0.
    const long long n = (static_cast<long long>(c) - b) / size;
    return n > 0 ? n : 0;
}

class CFrameLayer {
public:
    explicit CFrameLayer(CTexturedRectsList* list) : _list(list) {}

    // Whether one more quad may be laid; the first refusal is reported.
    bool Room()
    {
        if (_count < kMaxFrameQuads)
            return true;
        // _cut makes the error print only once per layer. DrawFrame builds a new layer on each
        // call, so it prints at most once per frame drawn.
        if (!_cut)
            GetLog().Print(LOG_ERROR, "Error: frame needs more than %d quads, the rest is not drawn!", kMaxFrameQuads);
        _cut = true;
        return false;
    }

    // Coordinates arrive as long long because DrawRow and DrawColumn add k times the tile size.
    // Clamp narrows them to int32 for the RECT.
    void Add(long long left, long long top, long long right, long long bottom, const FLOAT_RECT& tex_rect)
    {
        if (!Room())
            return;
        ++_count;
        _list->AddRect(RECT{Clamp(left), Clamp(top), Clamp(right), Clamp(bottom)}, tex_rect);
    }

private:
    static int32_t Clamp(long long v)
    {
        if (v > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
        if (v < std::numeric_limits<int32_t>::min())
            return std::numeric_limits<int32_t>::min();
        return int32_t(v);
    }

    CTexturedRectsList* _list;
    // Counts only this layer's quads. DrawFrame resets the batch before making the layer, so this
    // count matches what the batch holds.
    int _count = 0;
    bool _cut = false;
};

void DrawGlass(CFrameLayer& layer, const FLOAT_RECT& rect, const FrameGlassDesc& glass)
{
    const float gw = glass.tex_rect.Width();
    const float gh = glass.tex_rect.Height();
    // Skipping a zero-sized texture rectangle also keeps the tiled branch from dividing by zero.
    if (gw == 0.0f || gh == 0.0f)
        return;
    if (!glass.tiled) {
        layer.Add(Whole(rect.left + glass.mg_left), Whole(rect.top + glass.mg_top), Whole(rect.right + glass.mg_right),
                  Whole(rect.bottom + glass.mg_bottom), glass.tex_rect);
        return;
    }
    // Only whole tiles are counted. With a width of 85, margins of 10 and 10, and a tile 16 wide,
    // 65/16 gives 4 columns, and 1 pixel is left bare.
    const int columns = Whole((rect.Width() - glass.mg_left - glass.mg_right) / gw);
    const int rows = Whole((rect.Height() - glass.mg_top - glass.mg_bottom) / gh);
    // Checking Room in both loop conditions stops the loops as soon as the cap is reached, instead
    // of running through every remaining row and column.
    for (int i = 0; i < rows && layer.Room(); ++i) {
        for (int j = 0; j < columns && layer.Room(); ++j) {
            // Each tile's position is computed from its index rather than added up step by step,
            // so float error does not build up across a row.
            const int left = Whole(gw * float(j) + float(glass.mg_left) + rect.left);
            const int top = Whole(gh * float(i) + float(glass.mg_top) + rect.top);
            layer.Add(left, top, Whole(float(left) + gw), Whole(float(top) + gh), glass.tex_rect);
        }
    }
}

// A run of tiles along a horizontal edge, from b to c, top at y.
void DrawRow(CFrameLayer& layer, int b, int c, int y, const FrameElementDesc& piece)
{
    const long long n = TileCount(b, c, piece.width);
    for (long long k = 0; k < n && layer.Room(); ++k) {
        // k * piece.width is long long, so a tile far along a long edge cannot overflow int.
        const long long left = b + k * piece.width;
        layer.Add(left, y, left + piece.width, static_cast<long long>(y) + piece.height, piece.tex_rect);
    }
}

// A run of tiles along a vertical edge, from b to c, left at x.
void DrawColumn(CFrameLayer& layer, int b, int c, int x, const FrameElementDesc& piece)
{
    const long long n = TileCount(b, c, piece.height);
    for (long long k = 0; k < n && layer.Room(); ++k) {
        const long long top = b + k * piece.height;
        layer.Add(x, top, static_cast<long long>(x) + piece.width, top + piece.height, piece.tex_rect);
    }
}

void DrawCorner(CFrameLayer& layer, int x, int y, const FrameCornerDesc& corner)
{
    // A corner with a zero side lays no quad.
    if (corner.width == 0 || corner.height == 0)
        return;
    layer.Add(x, y, static_cast<long long>(x) + corner.width, static_cast<long long>(y) + corner.height,
              corner.tex_rect);
}

} // namespace

int ReadPixels(const CXMLNode& node, const std::string& name, int default_value)
{
    return node.GetAttributeInt(name, default_value, -kMaxPixels, kMaxPixels);
}

int CapStripTiles(double wanted, const char* strip)
{
    // Written as a negated greater-than so that NaN also returns 0, since every comparison with
    // NaN is false.
    if (!(wanted > 0.0))
        return 0;
    if (wanted > double(kMaxStripTiles)) {
        GetLog().Print(LOG_WARNING, "Warning: %s needs %.0f tiles, cut to %d", strip, wanted, kMaxStripTiles);
        return kMaxStripTiles;
    }
    // Truncates, so a wanted count of 3.9 lays 3 tiles.
    return int(wanted);
}

ControlPlacement ReadControlPlacement(const CXMLNode& node)
{
    ControlPlacement placement;
    placement.id = node.GetAttribute("id", "");
    placement.left = float(ReadPixels(node, "left", 0));
    placement.top = float(ReadPixels(node, "top", 0));
    placement.width = float(ReadPixels(node, "width", 0));
    placement.height = float(ReadPixels(node, "height", 0));
    return placement;
}

FrameElementDesc ReadFrameElement(const CXMLNode& node)
{
    FrameElementDesc element;
    element.width = ReadPixels(node, "width", 0);
    element.height = ReadPixels(node, "height", 0);
    element.tex_rect = ReadTexRect(node, "tex_rect", "");
    return element;
}

FrameCornerDesc ReadFrameCorner(const CXMLNode& node)
{
    FrameCornerDesc corner;
    // Assigns the base part, which gives the width, height and tex_rect, then reads the two
    // offsets from the same node.
    static_cast<FrameElementDesc&>(corner) = ReadFrameElement(node);
    corner.disX = ReadPixels(node, "disX", 0);
    corner.disY = ReadPixels(node, "disY", 0);
    return corner;
}

FrameDesc ReadFrameDesc(const CXMLNode& kind)
{
    FrameDesc frame;
    frame.top = ReadFrameElement(kind.SelectNode("Borders/Top"));
    frame.bottom = ReadFrameElement(kind.SelectNode("Borders/Bottom"));
    frame.left = ReadFrameElement(kind.SelectNode("Borders/Left"));
    frame.right = ReadFrameElement(kind.SelectNode("Borders/Right"));
    frame.top_left = ReadFrameCorner(kind.SelectNode("Corners/TopLeft"));
    frame.top_right = ReadFrameCorner(kind.SelectNode("Corners/TopRight"));
    frame.bottom_left = ReadFrameCorner(kind.SelectNode("Corners/BottomLeft"));
    frame.bottom_right = ReadFrameCorner(kind.SelectNode("Corners/BottomRight"));
    const CXMLNode glass = kind.SelectNode("Glass");
    frame.glass.tiled = glass.GetAttributeBool("tiled", false);
    frame.glass.tex_rect = ReadTexRect(glass, "tex_rect", "");
    frame.glass.mg_top = ReadPixels(glass, "mg_top", 0);
    frame.glass.mg_bottom = ReadPixels(glass, "mg_bottom", 0);
    frame.glass.mg_left = ReadPixels(glass, "mg_left", 0);
    frame.glass.mg_right = ReadPixels(glass, "mg_right", 0);
    kind.ReadContentName("texture", frame.texture);
    return frame;
}

void DrawFrame(CTexturedRectsList* list, const FLOAT_RECT& rect, const FrameDesc& frame)
{
    // A null batch leaves nothing drawn.
    if (!CHECK_NULL_POINTER(list))
        return;
    // The batch is emptied first so that it holds only this frame's quads.
    list->Reset();
    CFrameLayer layer(list);
    DrawGlass(layer, rect, frame.glass);

    const FrameCornerDesc& tl = frame.top_left;
    const FrameCornerDesc& tr = frame.top_right;
    const FrameCornerDesc& bl = frame.bottom_left;
    const FrameCornerDesc& br = frame.bottom_right;
    // The top row runs between the inner edges of the top corners. For left 0, right 200, corners
    // 16 wide with disX 0, and a top piece 32 wide: the span is 16 to 184, which is 168/32 = 5
    // tiles, ending at 176, so 8 pixels are left bare.
    if (frame.top.width != 0)
        DrawRow(layer, Whole(float(tl.disX) + rect.left + float(tl.width)),
                Whole(float(tr.disX) + rect.right - float(tr.width)), Whole(rect.top), frame.top);
    if (frame.bottom.width != 0)
        DrawRow(layer, Whole(float(bl.disX) + rect.left + float(bl.width)),
                Whole(float(br.disX) + rect.right - float(br.width)), Whole(rect.bottom - float(frame.bottom.height)),
                frame.bottom);
    if (frame.left.width != 0 && frame.left.height != 0)
        DrawColumn(layer, Whole(float(tl.disY) + rect.top + float(tl.height)),
                   Whole(float(bl.disY) + rect.bottom - float(bl.height)), Whole(rect.left), frame.left);
    if (frame.right.width != 0 && frame.right.height != 0)
        DrawColumn(layer, Whole(float(tr.disY) + rect.top + float(tr.height)),
                   Whole(float(br.disY) + rect.bottom - float(br.height)), Whole(rect.right - float(frame.right.width)),
                   frame.right);

    DrawCorner(layer, Whole(float(tl.disX) + rect.left), Whole(float(tl.disY) + rect.top), tl);
    // The right corners sit against the right edge and are then moved by disX. With right 200,
    // width 16 and disX 2, x is 186.
    DrawCorner(layer, Whole(rect.right - float(tr.width) + float(tr.disX)), Whole(float(tr.disY) + rect.top), tr);
    DrawCorner(layer, Whole(float(bl.disX) + rect.left), Whole(rect.bottom - float(bl.height) + float(bl.disY)), bl);
    DrawCorner(layer, Whole(rect.right - float(br.width) + float(br.disX)),
               Whole(rect.bottom - float(br.height) + float(br.disY)), br);
}

int GetOrientation(const std::string& keyword)
{
    // The comparison is exact and case-sensitive, so "vertical" falls through to the warning.
    if (keyword == "VERTICAL")
        return ORIENT_VERTICAL;
    if (keyword == "HORIZONTAL")
        return ORIENT_HORIZONTAL;
    GetLog().Print(LOG_WARNING, "Warning: unknown orientation %s!", platform::QuotedName(keyword).c_str());
    return ORIENT_HORIZONTAL;
}

int GetControlKind(const std::string& keyword)
{
    // The index of each keyword is its ControlKind value, so this table's order must follow the
    // enum. GLYPH is last because CTRL_GLYPH is 10.
    static const char* const kKeywords[] = {"BUTTON", "PANEL",    "TRACKBAR",     "LABEL",       "IMAGE", "LISTBOX",
                                            "EDIT",   "CHECK_BOX", "PROGRESS_BAR", "PAGECONTROL", "GLYPH"};
    for (int kind = 0; kind < int(std::size(kKeywords)); ++kind) {
        if (keyword == kKeywords[kind])
            return kind;
    }
    // Returned for any string not in the table, the empty string included.
    return -1;
}

} // namespace GUI
