// What every control shares: the name of the control kinds file, the
// placement that each `Control` element gives, the framed-box skin
// (`GUI::FrameDesc`) of panels, push buttons and progress bars with its reader
// and `DrawFrame`, which lays a skin around a rectangle as quads of a sprite
// batch, and the keyword tables of control types and orientations.
//
// The kinds file, Settings\controls.xml:
//   <Controls>
//     <Panels><Panel texture="..." activate_sample="...">FRAME</Panel></Panels>
//     <Buttons><Button texture="..." hover_ani_steps="20" hover_end_color="FFFFFFFF">FRAME</Button>...</Buttons>
//     ...
//   </Controls>
// where FRAME is any of
//   <Borders><Top width= height= tex_rect="l t r b"/> <Bottom/> <Left/> <Right/></Borders>
//   <Corners><TopLeft width= height= tex_rect= disX= disY=/> <TopRight/> <BottomLeft/> <BottomRight/></Corners>
//   <Glass tiled="0|1" tex_rect= mg_top= mg_bottom= mg_left= mg_right=/>
// Every piece left out is zero and is not drawn. Each class reads its
// section once, on first use or when its LoadKinds is called at start-up.
#pragma once

#include <string>

#include "engine/game_math.h"

class CXMLNode;
class CTexturedRectsList;

namespace GUI {

// The kinds file, as the file opener names it.
extern std::string g_ControlsFile;

// Positions, sizes, margins and offsets of controls and their pieces are
// logical-screen pixels (800 x 600). Nothing further out or larger than this
// is on any screen, and sums and products of a few of them stay far inside
// the int range and exact in a float.
constexpr int kMaxPixels = 100000;
// The most tiles a strip of repeated pictures lays (a track bar's back, a
// progress bar's repeated picture): as many quads as one draw call takes.
constexpr int kMaxStripTiles = 16384;
// Lists of the kinds and dialog files. Controls of one dialog or page, pages
// of a page control and the objects of a static screen: each is updated,
// hit-tested and drawn every frame (shipped: 36 controls of a dialog).
constexpr int kMaxControls = 256;
// Kinds of one control family and the pieces of one kind (captions,
// discrete pictures, colour stages), and languages and fonts: each is kept
// for the whole run (shipped: 5 pages, 4 fonts).
constexpr int kMaxKindItems = 64;
// Labels of one language: looked up by alias, kept for the whole run
// (shipped: 160).
constexpr int kMaxLabels = 16384;

// A pixel number of a kinds or dialog file, cut to +-kMaxPixels.
int ReadPixels(const CXMLNode& node, const std::string& name, int default_value);
// How many tiles of a strip to lay for a wanted count (any real number):
// NaN and counts below 0 give 0, counts above kMaxStripTiles are cut to it
// with one logged line naming the strip.
int CapStripTiles(double wanted, const char* strip);

// The rectangle and name that every control reads from its element. The
// numbers are integer attributes: 10.7 in a file places a control at 10.
struct ControlPlacement {
    std::string id;
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
ControlPlacement ReadControlPlacement(const CXMLNode& node);

// One border piece, tiled along its edge.
struct FrameElementDesc {
    int width = 0;
    int height = 0;
    FLOAT_RECT tex_rect;
};

// A corner piece, drawn (disX, disY) away from its corner of the frame.
struct FrameCornerDesc : FrameElementDesc {
    int disX = 0;
    int disY = 0;
};

// The inner fill. Tiled: whole tiles inside all four margins. Stretched: the
// right and bottom margins are added to the right and bottom edges, so an
// inset on those sides is written negative.
struct FrameGlassDesc {
    bool tiled = false;
    FLOAT_RECT tex_rect;
    int mg_top = 0;
    int mg_bottom = 0;
    int mg_left = 0;
    int mg_right = 0;
};

struct FrameDesc {
    FrameElementDesc top, bottom, left, right;
    FrameCornerDesc top_left, top_right, bottom_left, bottom_right;
    FrameGlassDesc glass;
    std::string texture; // every tex_rect above is a rectangle of this texture, in texels
};

FrameElementDesc ReadFrameElement(const CXMLNode& node);
FrameCornerDesc ReadFrameCorner(const CXMLNode& node);
// The frame of a kind element; missing children and keys give zero pieces.
FrameDesc ReadFrameDesc(const CXMLNode& kind);

// Empties the batch (its texture stays) and fills it with the frame's quads
// around rect: glass, top, bottom, left and right borders, then the four
// corners, so corners lie over border ends and borders over the glass. Only
// whole tiles are laid. The batch must already hold the frame's texture.
void DrawFrame(CTexturedRectsList* list, const FLOAT_RECT& rect, const FrameDesc& frame);

enum Orientation : int { ORIENT_VERTICAL = 0, ORIENT_HORIZONTAL = 1 };
// "VERTICAL" or "HORIZONTAL"; anything else is reported and horizontal.
int GetOrientation(const std::string& keyword);

enum ControlKind : int {
    CTRL_BUTTON = 0,
    CTRL_PANEL = 1,
    CTRL_TRACKBAR = 2,
    CTRL_LABEL = 3,
    CTRL_IMAGE = 4,
    CTRL_LISTBOX = 5,
    CTRL_EDIT = 6,
    CTRL_CHECK_BOX = 7,
    CTRL_PROGRESS_BAR = 8,
    CTRL_PAGECONTROL = 9,
    CTRL_GLYPH = 10,
};
// The kind of a `type` keyword (case matters), or -1.
int GetControlKind(const std::string& keyword);

} // namespace GUI
