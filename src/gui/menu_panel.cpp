// Panel: the frame of the panel kind and its opening animation.
#include "gui/menu_panel.h"

#include "engine/sound_keeper.h"
#include "engine/xml_file.h"
#include "sprites/textured_rects_list.h"

// Shared by all panels; the first panel constructed reads them unless LoadKinds already ran.
GUI::FrameDesc CMenuPanel::_kind;
std::string CMenuPanel::_activate_sample;
bool CMenuPanel::_kinds_loaded = false;

CMenuPanel::CMenuPanel(CEventHolder* holder) : CBaseControl(holder)
{
    if (!_kinds_loaded)
        LoadKinds();
}

CMenuPanel::~CMenuPanel() = default;

void CMenuPanel::LoadKinds()
{
    _kinds_loaded = true;
    CXMLFile file(GUI::g_ControlsFile);
    const CXMLNode kind = file.SelectNode("//Controls/Panels/Panel");
    _activate_sample = kind.GetAttribute("activate_sample", "");
    _kind = GUI::ReadFrameDesc(kind);
}

void CMenuPanel::SetPosition(float x, float y)
{
    // The offset is taken against the old corner, so the base class may update _x and _y only
    // after the quads and rectangles have moved.
    const float dx = x - _x;
    const float dy = y - _y;
    if (_batch)
        _batch->Move(dx, dy);
    for (FLOAT_RECT& frame : _frames)
        frame.Offset(dx, dy);
    CBaseControl::SetPosition(x, y);
}

void CMenuPanel::Load(const CXMLNode& node)
{
    CBaseControl::Load(node);
    _batch = std::make_shared<CTexturedRectsList>();
    _batch->LoadTexture(_kind.texture.c_str());
    const bool expand = node.GetAttributeBool("expand_by_y", false);

    // Each rectangle in the opening is in screen coordinates taken from the position at Load time;
    // SetPosition shifts them all afterwards.
    const FLOAT_RECT full(_x, _y, _x + _width, _y + _height);
    _frames.clear();
    if (!expand) {
        _frames.push_back(full);
    } else {
        // From as tall as the two corners, in equal steps, to the full height.
        const float d = full.Height() - float(_kind.top_left.height) - float(_kind.bottom_left.height);
        FLOAT_RECT r = full;
        r.Inflate(0.0f, -d);
        // A panel no taller than its two corners gets a single rectangle and no animation.
        // Otherwise it gets kExpandSteps growing rectangles followed by the exact full one.
        if (d > 0.0f) {
            const float s = d / float(kExpandSteps);
            for (int i = 0; i < kExpandSteps; ++i) {
                _frames.push_back(r);
                r.Inflate(0.0f, s);
            }
            // The sum of the float steps may miss the full height by a little.
            r = full;
        }
        _frames.push_back(r);
    }
    _frame_index = 0;
    // Only the first rectangle is drawn here; Render draws each later one in turn.
    GUI::DrawFrame(_batch.get(), _frames[0], _kind);
    // The sample is loaded now so Activate can play it without a load.
    if (ISoundKeeper* sounds = Sounds(); sounds && !_activate_sample.empty())
        sounds->LoadSample(_activate_sample);
}

void CMenuPanel::Render(bool /*no_input*/)
{
    if (!_visible)
        return;
    // The index moves on before drawing, so the first render after Load or Activate draws
    // rectangle 1. Once the index passes the end the batch is no longer rebuilt and keeps showing
    // the last rectangle drawn.
    if (_frame_index < _frames.size()) {
        ++_frame_index;
        if (_frame_index < _frames.size())
            GUI::DrawFrame(_batch.get(), _frames[_frame_index], _kind);
    }
    if (_batch)
        _batch->Render();
}

void CMenuPanel::Activate()
{
    // Only the index is reset here; the batch keeps its current quads until the next render draws
    // rectangle 1.
    _frame_index = 0;
    if (ISoundKeeper* sounds = Sounds(); sounds && !_activate_sample.empty())
        sounds->PlaySample(_activate_sample);
}
