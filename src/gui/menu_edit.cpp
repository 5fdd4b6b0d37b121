// Edit field drawing: the content through its label, and the blinking caret.
#include "gui/menu_edit.h"

#include "gui/language_keeper.h"
#include "platform/clock.h"

std::string CMenuEdit::GetShownText() const
{
    std::string shown = _content;
    if (_editing && platform::Clock().TickMs() % kCaretPeriodMs > kCaretPeriodMs / 2)
        shown += "_";
    return shown;
}

void CMenuEdit::Render(bool /*no_input*/)
{
    if (!_visible)
        return;
    // The field reads the keyboard whenever it is drawn, as composite
    // controls do with their parts.
    CBaseMenuEdit::Render(false);
    GetLanguageKeeper()->PrintLabel(_x, _y, _alias, GetShownText());
}
