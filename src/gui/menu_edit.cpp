// Edit field drawing: the content through its label, and the blinking caret.
#include "gui/menu_edit.h"

#include "gui/control_math.h"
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
    CLanguageKeeper* labels = GetLanguageKeeper();
    if (GetWidth() <= 0.0f) {
        labels->PrintLabel(_x, _y, _alias, GetShownText());
        return;
    }
    // A name as long as the field takes may be wider than the field: its end,
    // where the typing goes on, stays in view. The caret's room is kept
    // whether it shows or not, so the letters do not jump as it blinks.
    std::string shown = labels->FitArgument(_alias, _content + "_", GUI::Whole(GetWidth()), KeptEnd::Tail);
    if (shown.ends_with('_') && GetShownText().size() == _content.size())
        shown.pop_back();
    labels->PrintLabel(_x, _y, _alias, shown);
}
