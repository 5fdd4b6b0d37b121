// One label shown at the control's position ("LABEL"), kept as a static text
// that is printed again only when the caption or the position changes or a
// change of language marks it dirty. A dialog may print its own text with
// arguments into it (GetStaticText), or draw the text itself (owner draw:
// the holder gets OnDrawText each frame, and the label's own text is never
// printed, so a caption that takes arguments is not printed without them).
// It takes no input.
//
// Element keys besides placement and flags: caption="ALIAS". The text is
// drawn at the position; a width above 0 is the room of a name printed with
// PrintName, height plays no part.
#pragma once

#include <string>

#include "gui/base_control.h"
#include "gui/static_text.h"
#include "gui/text_fit.h"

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
    // Prints the caption with the name as its one argument into the static
    // text, the name cut to the label's width (CLanguageKeeper::FitArgument):
    // a name is as long as the player typed it, its look's letters as wide as
    // the font makes them. The name itself is left as it is. A path keeps
    // its end (KeptEnd::Tail), where its last folder is named.
    void PrintName(const std::string& name, KeptEnd kept = KeptEnd::Head);

private:
    std::string _caption;
    CStaticText _text;
    bool _printed = true;
    bool _owner_draw = false;
};
