// The one-line text entry of the dialogs ("EDIT"): the typing of
// CBaseMenuEdit, drawn through its label, whose text is the printf format and
// the content its one argument ("%s"), so font, colour and place come from the
// label. While editing, a "_" caret blinks after the content: shown in the
// later half of every 500 ms. The owner shows the field, calls SetEditing(true)
// and ClearText, and after each frame watches IsEditing: once it is false the
// player pressed Enter and GetText is the entry. A field with a width shows
// the end of a content wider than itself, after an ellipsis.
#pragma once

#include "gui/base_menu_edit.h"

class CMenuEdit : public CBaseMenuEdit {
public:
    static constexpr uint32_t kCaretPeriodMs = 500;

    explicit CMenuEdit(CEventHolder* holder) : CBaseMenuEdit(holder) {}

    void Render(bool no_input) override;

    bool IsEditing() const { return _editing; }
    const std::string& GetText() const { return _content; }
    // The content and, while the caret is shown, "_": what the field prints
    // this frame when it is wide enough.
    std::string GetShownText() const;
};
