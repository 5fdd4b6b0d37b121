// One label shown at the control's position ("LABEL"), kept as a static text
// that is printed again only when the caption or the position changes or a
// change of language marks it dirty. A dialog may print its own text with
// arguments into it (GetStaticText), or draw the text itself (owner draw:
// the holder gets OnDrawText each frame). It takes no input.
//
// Element keys besides placement and flags: caption="ALIAS". Only the
// position is used; width and height play no part.
#pragma once

#include <string>

#include "gui/base_control.h"
#include "gui/static_text.h"

class CMenuLabel : public CBaseControl {
public:
    explicit CMenuLabel(CEventHolder* holder) : CBaseControl(holder) {}

    void ProcessInput() override {}
    void OnMove() override { _printed = false; }
    void Load(const CXMLNode& node) override;
    void Render(bool no_input) override;

    // Printed again at the next Render, also for the same alias.
    void SetCaption(const std::string& alias);
    std::string GetCaption() const { return _caption; }
    void SetOwnerDraw(bool owner_draw) { _owner_draw = owner_draw; }
    // For the caller to print into (CLanguageKeeper::PrintLabelTo); the text
    // stays until the caption or position changes or the language does.
    CStaticText& GetStaticText();

private:
    std::string _caption;
    CStaticText _text;
    bool _printed = true;
    bool _owner_draw = false;
};
