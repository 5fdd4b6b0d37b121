// Push button: frame, caption, glyphs and the hover fade.
#include "gui/menu_button.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input_devices.h"
#include "engine/log_file.h"
#include "engine/sound_keeper.h"
#include "engine/xml_file.h"
#include "gui/control_kinds.h"
#include "gui/control_math.h"
#include "sprites/textured_rects_list.h"

namespace {

// The sample is loaded by each constructor and played on MouseEnter.
constexpr const char* kEnterSample = "btn_enter";

} // namespace

// Button kinds are shared by all buttons and loaded once, by the first button constructed.
std::vector<GUI::ButtonDesc> CMenuButton::_kinds_desc;
bool CMenuButton::_kinds_loaded = false;

CMenuButton::CMenuButton(CEventHolder* holder)
    : CBaseMenuButton(holder), _frame_batch(std::make_shared<CTexturedRectsList>())
{
    if (!_kinds_loaded)
        LoadKinds();
    // Without a sound keeper the button stays silent; both the loading here and the playing in
    // MouseEnter are skipped.
    if (ISoundKeeper* sounds = Sounds())
        sounds->LoadSample(kEnterSample);
}

CMenuButton::~CMenuButton() = default;

bool CMenuButton::LoadKinds()
{
    // The flag is set before the file is read, so a file that throws or holds no kind is not read
    // again by later buttons.
    _kinds_loaded = true;
    _kinds_desc.clear();
    CXMLFile file(GUI::g_ControlsFile);
    const CXMLNodeList kinds = file.SelectNodes("//Controls/Buttons/Button", GUI::kMaxKindItems);
    for (int i = 0; i < kinds.GetCount(); ++i) {
        const CXMLNode kind = kinds[i];
        GUI::ButtonDesc desc;
        desc.frame = GUI::ReadFrameDesc(kind);
        // Each step is a frame of the fade and an entry of two colour ramps.
        desc.hover_ani_steps = kind.GetAttributeInt("hover_ani_steps", 20, 0, kMaxHoverSteps);
        // The default -1 becomes 0xFFFFFFFF.
        desc.hover_end_color = uint32_t(kind.GetAttributeInt("hover_end_color", -1));
        _kinds_desc.push_back(desc);
    }
    // False, with a logged check, when the file holds no button kind.
    return LOG_ASSERT(!_kinds_desc.empty());
}

void CMenuButton::SelectKind(int kind)
{
    // A kind out of range is logged and kind 0 is used; _kind_index records the 0.
    if (kind < 0 || size_t(kind) >= _kinds_desc.size()) {
        GetLog().Print(LOG_ERROR, "Error: Invalid button kind: %d!", kind);
        kind = 0;
    }
    // Without any kind the button has no frame and the default fade.
    _kind = _kinds_desc.empty() ? GUI::ButtonDesc{} : _kinds_desc[size_t(kind)];
    _kind_index = kind;
}

void CMenuButton::SetKind(int kind)
{
    // The old texture name is copied before SelectKind replaces _kind, so the texture is reloaded
    // only when the new kind uses another one.
    const std::string texture = _kind.frame.texture;
    SelectKind(kind);
    if (_kind.frame.texture != texture)
        _frame_batch->LoadTexture(_kind.frame.texture.c_str());
    GUI::DrawFrame(_frame_batch.get(), FLOAT_RECT(_x, _y, _x + _width, _y + _height), _kind.frame);
    // The ramps are rebuilt for the new kind's step count and end colour before the steps are
    // clamped to them.
    PrepareHoverRamps();
    // The new kind's fade may be shorter than the step it had reached.
    const auto clamp = [](int& step, const std::vector<uint32_t>& ramp) {
        // A step of 15 against a new ramp of 11 entries becomes 10; an empty ramp gives 0.
        step = std::min(step, ramp.empty() ? 0 : int(ramp.size()) - 1);
    };
    clamp(_caption_step, _caption_ramp);
    clamp(_glyph_step, _glyph_ramp);
}

std::shared_ptr<C2DObject> CMenuButton::MakeGlyph(const CXMLNode& element) const
{
    auto glyph = std::make_shared<C2DObject>();
    // Placed at the button's position plus _glyph_offset, so the offset has to be read before any
    // glyph is made.
    glyph->Create(_x + _glyph_offset.x, _y + _glyph_offset.y, ReadBaseGraphics(element));
    return glyph;
}

void CMenuButton::Load(const CXMLNode& node)
{
    // The base load sets the position and size that the caption and glyph defaults below are taken
    // from.
    CBaseControl::Load(node);
    SelectKind(node.GetAttributeInt("kind", 0));
    // Fetched before SetCaption, which reads the label only when _keeper is set.
    _keeper = GetLanguageKeeper();

    const CXMLNode caption = node.SelectNode("Caption");
    _has_caption = caption.IsValid();
    if (_has_caption) {
        SetCaption(caption.GetAttribute("label", ""));
        _caption_offset = CVector(float(GUI::ReadPixels(caption, "dis_x", GUI::Whole(_width / 2))),
                                  float(GUI::ReadPixels(caption, "dis_y", GUI::Whole(_height / 2))));
    }

    const CXMLNode glyph = node.SelectNode("Glyph");
    _has_glyph = glyph.IsValid();
    if (_has_glyph) {
        _glyph_offset = CVector(float(GUI::ReadPixels(glyph, "dis_x", 0)), float(GUI::ReadPixels(glyph, "dis_y", 0)));
        // Kept for its colour, which is where the glyph's hover ramp starts.
        _glyph_graphics = ReadBaseGraphics(glyph);
        _glyph_normal = MakeGlyph(glyph);
        const CXMLNode disabled = node.SelectNode("GlyphDisabled");
        if (disabled.IsValid()) {
            _glyph_disabled = MakeGlyph(disabled);
        } else {
            // With no GlyphDisabled element, a grey copy of the normal glyph is used.
            _glyph_disabled = std::make_shared<C2DObject>(*_glyph_normal);
            _glyph_disabled->MakeGrayscale();
        }
        if (const CXMLNode hover = node.SelectNode("GlyphHover"); hover.IsValid())
            _glyph_hover = MakeGlyph(hover);
        if (const CXMLNode pressed = node.SelectNode("GlyphPressed"); pressed.IsValid())
            _glyph_pressed = MakeGlyph(pressed);
        // _glyph is still empty here, so the first current glyph gets the colour 0xFFFFFFFF.
        SetCurrentGlyph(_glyph_normal);
    }

    _frame_batch->LoadTexture(_kind.frame.texture.c_str());
    GUI::DrawFrame(_frame_batch.get(), FLOAT_RECT(_x, _y, _x + _width, _y + _height), _kind.frame);
    // Runs last because the ramps need the caption label's colour and the glyph graphics read
    // above.
    PrepareHoverRamps();
}

void CMenuButton::Create(int x, int y, int width, int height, const std::string& caption_alias)
{
    _keeper = GetLanguageKeeper();
    SelectKind(0);
    _frame_batch->LoadTexture(_kind.frame.texture.c_str());
    _has_glyph = false;
    const FLOAT_RECT rect{float(x), float(y), float(x) + float(width), float(y) + float(height)};
    SetRect(rect);
    GUI::DrawFrame(_frame_batch.get(), rect, _kind.frame);
    // Where a described button's caption goes by default: the centre.
    _caption_offset = CVector(float(width / 2), float(height / 2));
    SetCaption(caption_alias);
    PrepareHoverRamps();
}

void CMenuButton::SetCaption(const std::string& alias)
{
    // The same alias keeps the caption label and the fade step unchanged.
    if (alias == _caption_alias)
        return;
    // An empty alias leaves _has_caption as it was.
    if (!alias.empty())
        _has_caption = true;
    _caption_alias = alias;
    if (_keeper)
        _caption_label = _keeper->GetLabel(alias);
    // The ramps still start from the previous label's colour until PrepareHoverRamps runs again;
    // Load, Create and SetKind call it.
    _caption_step = 0;
}

void CMenuButton::BuildHoverRamp(uint32_t from, uint32_t to, int steps, std::vector<uint32_t>& ramp)
{
    ramp.clear();
    // Steps of 0 or fewer give the two-entry ramp {from, to}, so the fade jumps in one step.
    if (!CHECK_ZERO_VALUE(steps > 0 ? steps : 0, "Invalid Zero Value (CMenuButton::BuildHoverRamp)")) {
        ramp = {from, to};
        return;
    }
    CFloatColor c(from);
    const CFloatColor d = (CFloatColor(to) - c) / float(steps);
    // The start colour plus one entry per step: 20 steps give 21 colours.
    ramp.reserve(size_t(steps) + 1);
    ramp.push_back(c.ToARGB());
    for (int i = 0; i < steps; ++i) {
        c += d;
        c.Saturate();
        ramp.push_back(c.ToARGB());
    }
    // The float steps may end a hair short of the end colour (254 for 255).
    ramp.back() = to;
}

void CMenuButton::PrepareHoverRamps()
{
    _caption_ramp.clear();
    _glyph_ramp.clear();
    if (_has_caption)
        BuildHoverRamp(_caption_label.color, _kind.hover_end_color, _kind.hover_ani_steps, _caption_ramp);
    if (_has_glyph)
        BuildHoverRamp(_glyph_graphics.color, 0xFFFFFFFFu, _kind.hover_ani_steps, _glyph_ramp);
}

void CMenuButton::SetCurrentGlyph(const std::shared_ptr<C2DObject>& glyph)
{
    if (!glyph)
        return;
    // The new glyph takes over the current glyph's colour, so a switch between hover and pressed
    // glyphs does not restart the fade.
    const uint32_t color = _glyph ? _glyph->GetColor(0) : 0xFFFFFFFFu;
    _glyph = glyph;
    _glyph->SetColor(color, 4);
}

uint32_t CMenuButton::GetCaptionColor() const
{
    if (!_enabled)
        return kDisabledCaptionColor;
    // _caption_step is kept within the ramp by Render and SetKind, so the index stays valid.
    return _caption_ramp.empty() ? _caption_label.color : _caption_ramp[size_t(_caption_step)];
}

uint32_t CMenuButton::GetGlyphColor() const
{
    return _glyph ? _glyph->GetColor(0) : 0xFFFFFFFFu;
}

void CMenuButton::Render(bool no_input)
{
    CBaseMenuButton::Render(no_input);
    // An invisible button still runs the base render but does not advance its fade steps.
    if (!_visible)
        return;
    _frame_batch->Render();

    const auto step = [this](int& value, const std::vector<uint32_t>& ramp) {
        const int last = ramp.empty() ? 0 : int(ramp.size()) - 1;
        // One step per rendered frame, forward while hovered and back otherwise. A 20-step ramp
        // needs 20 frames to reach its end colour.
        value = _mouse_over ? std::min(value + 1, last) : std::max(value - 1, 0);
    };
    step(_caption_step, _caption_ramp);
    step(_glyph_step, _glyph_ramp);

    // The glyph is drawn before the caption, so the caption lies on top.
    if (_has_glyph)
        DrawGlyph();
    if (_has_caption)
        DrawCaption();
}

void CMenuButton::DrawGlyph()
{
    if (_enabled) {
        if (!LOG_ASSERT(_glyph != NULL))
            return;
        if (!_glyph_ramp.empty())
            _glyph->SetColor(_glyph_ramp[size_t(_glyph_step)], 4);
        _glyph->Render();
        return;
    }
    // A disabled button draws its disabled glyph with no ramp colour.
    if (!LOG_ASSERT(_glyph_disabled != NULL))
        return;
    _glyph_disabled->Render();
}

void CMenuButton::DrawCaption()
{
    if (!_keeper)
        return;
    _keeper->EnableStyleOverride(true);
    // The label's alpha and height become the overrides; the next line then replaces only the RGB
    // with the ramp's. The ramp's alpha byte is dropped by the mask.
    _keeper->SetStyleOverrideByAlias(_caption_alias);
    _keeper->SetColorOverride(int(GetCaptionColor() & 0xFFFFFFu));
    try {
        _keeper->PrintLabel(_x + _caption_offset.x, _y + _caption_offset.y, _caption_alias);
    } catch (...) {
        // Overrides are switched off on every path out, so later labels are not drawn in this
        // button's colours.
        _keeper->EnableStyleOverride(false);
        throw;
    }
    _keeper->EnableStyleOverride(false);
}

void CMenuButton::MouseEnter()
{
    if (ISoundKeeper* sounds = Sounds())
        sounds->PlaySample(kEnterSample);
    CBaseControl::MouseEnter();
    // With no hover glyph, SetCurrentGlyph ignores the null and the current glyph stays.
    SetCurrentGlyph(_glyph_hover);
}

void CMenuButton::MouseLeave()
{
    CBaseControl::MouseLeave();
    SetCurrentGlyph(_glyph_normal);
}

void CMenuButton::Press()
{
    CBaseMenuButton::Press();
    SetCurrentGlyph(_glyph_pressed);
}

void CMenuButton::Release()
{
    CBaseMenuButton::Release();
    // A release over the button shows the hover glyph, and one outside shows the normal glyph.
    SetCurrentGlyph(HitTest() ? _glyph_hover : _glyph_normal);
}

bool CMenuButton::HitTest()
{
    if (!CBaseMenuButton::HitTest())
        return false;
    if (!_has_glyph)
        return true;
    if (!LOG_ASSERT(_glyph.get() != NULL))
        return true;
    // A glyph with no polygons leaves the rectangle's result standing.
    if (!_glyph->GetAnimation()->HasPolygons())
        return true;
    const CPolygon* poly = _glyph->GetPolygon();
    // A frame without an outline cannot decide: the rectangle does.
    if (!LOG_ASSERT(poly != NULL && poly->GetVertexCount() > 0))
        return true;
    IMouseController* mouse = Mouse();
    // The mouse position is tested against the glyph's polygon, in the same float coordinates as
    // the glyph.
    return poly->IsPointInside(float(mouse->GetX()), float(mouse->GetY()));
}

void CMenuButton::SetPosition(float x, float y)
{
    const float dx = x - _x;
    const float dy = y - _y;
    _frame_batch->Move(dx, dy);
    // All four glyph variants move, not only the current one, so a later switch shows them in
    // place.
    for (const auto& glyph : {_glyph_normal, _glyph_hover, _glyph_pressed, _glyph_disabled}) {
        if (glyph)
            glyph->Move(dx, dy);
    }
    // The base call comes last, because dx and dy were taken from the old _x and _y it replaces.
    CBaseMenuButton::SetPosition(x, y);
}
