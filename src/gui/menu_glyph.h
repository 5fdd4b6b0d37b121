// A clickable picture ("GLYPH"): a button without frame or caption, drawn
// from two images, one at rest and one under the pointer (also shown while
// pressed). Only a glyph with both images is drawn and takes input; the
// control's rectangle is what the pointer is tested against.
//
// Element keys besides placement and flags:
//   <Glyph dis_x= dis_y=><graphics .../></Glyph>       the image at rest
//   <GlyphHover dis_x= dis_y=><graphics .../></GlyphHover>  the image under the pointer
// each placed at the control's top-left corner plus its offset.
#pragma once

#include "gui/base_menu_button.h"

class CMenuGlyph : public CBaseMenuButton {
public:
    explicit CMenuGlyph(CEventHolder* holder) : CBaseMenuButton(holder) {}

    void Load(const CXMLNode& node) override;
    void Render(bool no_input) override;
    // The images keep their offsets from the control's corner.
    void OnMove() override;
    // Plays "btn_enter" and tells the holder, when both images are present.
    void ButtonEnter() override;

    // Both images have a batch holding a texture.
    bool HasImages() const;
    // The image drawn for the current state (null when nothing is drawn).
    const C2DObject* GetShownImage() const;

private:
    void LoadImage(const CXMLNode& element, C2DObject& image, CVector& offset);

    CVector _normal_offset;
    CVector _hover_offset;
};
