// An on/off switch with a caption ("CHECK_BOX"): the box picture, the check
// mark over it while on, and a label to its right centred on the control's
// height. The left mouse button, Enter or joystick button 10, pressed and let
// go while the pointer is over the control, turns it over (OnPress, then
// OnRelease and OnClick, in which the holder reads IsChecked). Leaving the
// control while pressed cancels the click. It takes no keyboard focus.
//
// Kind, Settings\controls.xml, one for every check box:
//   <CheckBoxes><CheckBox><Box><graphics .../></Box><Check><graphics .../></Check></CheckBox></CheckBoxes>
// Element keys besides placement and flags: caption="ALIAS".
#pragma once

#include <memory>
#include <string>

#include "engine/base_graphics.h"
#include "gui/base_control.h"

class C2DObject;

namespace GUI {

struct CheckBoxDesc {
    BaseGraphics box;
    BaseGraphics check;
};

} // namespace GUI

class CMenuCheckBox : public CBaseControl {
public:
    enum PressSource : int { SOURCE_MOUSE = 0, SOURCE_ENTER = 1, SOURCE_JOYSTICK = 2 };
    static constexpr int kJoystickButton = 10;
    // Gap between the box and the caption.
    static constexpr float kCaptionGap = 5.0f;

    explicit CMenuCheckBox(CEventHolder* holder);
    ~CMenuCheckBox() override;

    static void LoadKinds();
    static const GUI::CheckBoxDesc& GetKind() { return _kind; }

    void ProcessInput() override;
    void OnMove() override;
    void Load(const CXMLNode& node) override;
    void Render(bool no_input) override;

    // No event.
    void SetChecked(bool checked) { _checked = checked; }
    bool IsChecked() const { return _checked; }
    void Press();
    void Release();
    // Turns the switch over, then tells the holder.
    void Click();
    CVector GetCaptionPosition() const { return _caption_pos; }
    const C2DObject* GetBox() const { return _box.get(); }
    const C2DObject* GetCheck() const { return _check.get(); }

private:
    std::shared_ptr<C2DObject> MakeSprite(const BaseGraphics& graphics) const;

    static GUI::CheckBoxDesc _kind;
    static bool _kinds_loaded;

    std::shared_ptr<C2DObject> _box;
    std::shared_ptr<C2DObject> _check;
    std::string _caption;
    bool _checked = false;
    CVector _caption_pos;
    int _source = SOURCE_MOUSE;
};
