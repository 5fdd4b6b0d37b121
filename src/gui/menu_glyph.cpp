// Glyph: two images and the button base's input.
#include "gui/menu_glyph.h"

#include "engine/base_graphics.h"
#include "engine/sound_keeper.h"
#include "engine/xml_file.h"
#include "gui/control_kinds.h"
#include "sprites/textured_rects_list.h"

namespace {

// A glyph is a frameless button that draws one of two images, each placed at the control's corner
// plus its own offset. Load reads both, and OnMove keeps those offsets when the control moves.
// Render takes input only when both images have a texture, and then draws the hover image for the
// hover and pressed states.
bool IsPresent(const C2DObject& image)
{
    const CTexturedRectsList* batch = image.GetRenderer();
    return batch && batch->HasTexture();
}

} // namespace

void CMenuGlyph::LoadImage(const CXMLNode& element, C2DObject& image, CVector& offset)
{
    // A missing element leaves the image and its offset as they were.
    if (!element.IsValid())
        return;
    offset = CVector(float(GUI::ReadPixels(element, "dis_x", 0)), float(GUI::ReadPixels(element, "dis_y", 0)));
    image.Create(_x + offset.x, _y + offset.y, ReadBaseGraphics(element));
}

void CMenuGlyph::Load(const CXMLNode& node)
{
    CBaseControl::Load(node);
    LoadImage(node.SelectNode("Glyph"), _normal, _normal_offset);
    LoadImage(node.SelectNode("GlyphHover"), _hover, _hover_offset);
}

void CMenuGlyph::OnMove()
{
    _normal.SetPosition(_x + _normal_offset.x, _y + _normal_offset.y);
    _hover.SetPosition(_x + _hover_offset.x, _y + _hover_offset.y);
}

bool CMenuGlyph::HasImages() const
{
    return IsPresent(_normal) && IsPresent(_hover);
}

const C2DObject* CMenuGlyph::GetShownImage() const
{
    if (!_visible || !HasImages())
        return nullptr;
    return (_state == STATE_HOVER || _state == STATE_PRESSED) ? &_hover : &_normal;
}

void CMenuGlyph::Render(bool no_input)
{
    const bool images = HasImages();
    if (!no_input && images)
        ProcessInput();
    if (!_visible)
        return;
    // The state is taken after input, so the image drawn matches this frame's pointer and buttons.
    _state = StateFromFlags();
    if (!images)
        return;
    if (_state == STATE_HOVER || _state == STATE_PRESSED)
        _hover.Render();
    else
        _normal.Render();
}

void CMenuGlyph::ButtonEnter()
{
    // Without both images, entering is neither heard nor passed on to the base.
    if (!HasImages())
        return;
    if (ISoundKeeper* sounds = Sounds())
        sounds->PlaySample("btn_enter");
    CBaseMenuButton::ButtonEnter();
}
