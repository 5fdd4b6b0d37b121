// Prints a dialog label's own caption, filled with arguments, into the
// label's static text at its position: how the panels show names, numbers
// and times through the captions Dialogs.xml gives them.
#pragma once

#include <string>

#include "gui/base_dialog.h"
#include "gui/language_keeper.h"
#include "gui/menu_label.h"

template <typename... Args>
void PrintIntoLabel(CBaseDialog& dialog, const std::string& id, const Args&... args)
{
    CMenuLabel* label = dialog.GetControlAs<CMenuLabel>(id);
    CLanguageKeeper* labels = GetLanguageKeeper();
    if (!label || !labels)
        return;
    labels->PrintLabelTo(label->GetStaticText(), label->GetX(), label->GetY(), label->GetCaption(), args...);
}
