// A picture that can be clicked ("IMAGE"): drawn with its top-left corner at
// the control's position, grey while disabled (the grey copy is made at the
// first disabling after the picture was set). The control's rectangle is the
// pointer area (edges excluded); a press of the left mouse button that is
// released over the image is a click (OnPress, then OnRelease and OnClick);
// leaving the image cancels it.
//
// Element keys besides placement and flags: a `graphics` child (without a
// texture the image draws nothing but still reacts), and rotate_pt_x,
// rotate_pt_y (the rotation centre's offset from the picture's centre) and
// angle (degrees).
#pragma once

#include <memory>

#include "engine/base_graphics.h"
#include "gui/base_control.h"

class C2DObject;

class CMenuImage : public CBaseControl {
public:
    explicit CMenuImage(CEventHolder* holder);
    ~CMenuImage() override;

    void ProcessInput() override;
    void OnMove() override;
    void Load(const CXMLNode& node) override;
    // Turns the grey copy grey at the first disabling.
    bool SetEnabled(bool enabled) override;
    void Render(bool no_input) override;

    bool SetGraphics(const BaseGraphics& graphics);
    // The picture drawn now.
    const C2DObject* GetShownImage() const { return _enabled ? _image.get() : _grey.get(); }
    bool IsHover() const { return _mouse_over; }

private:
    std::shared_ptr<C2DObject> _image;
    std::shared_ptr<C2DObject> _grey;
    bool _grey_made = false;
};
