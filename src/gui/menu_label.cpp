// Label control: a static text printed on demand.
#include "gui/menu_label.h"

#include "engine/xml_file.h"
#include "gui/control_math.h"
#include "gui/event_holder.h"
#include "gui/language_keeper.h"

void CMenuLabel::Load(const CXMLNode& node)
{
    CBaseControl::Load(node);
    SetCaption(node.GetAttribute("caption", ""));
}

void CMenuLabel::SetCaption(const std::string& alias)
{
    _caption = alias;
    _printed = false;
}

CStaticText& CMenuLabel::GetStaticText()
{
    _printed = true;
    return _text;
}

void CMenuLabel::Render(bool /*no_input*/)
{
    if (!_visible)
        return;
    // An owner-drawn label is drawn by its holder, with the arguments its
    // caption takes; its own text is neither printed nor shown.
    if (_owner_draw) {
        if (_holder)
            _holder->OnDrawText(this, 0, GUI::Whole(_x), GUI::Whole(_y), _caption);
        return;
    }
    if (!_printed || _text.TestAndClearDirty()) {
        GetLanguageKeeper()->PrintLabelTo(_text, _x, _y, _caption);
        _printed = true;
    }
    _text.Render();
}

void CMenuLabel::PrintName(const std::string& name, KeptEnd kept)
{
    CLanguageKeeper* labels = GetLanguageKeeper();
    const std::string shown = labels->FitArgument(_caption, name, GUI::Whole(GetWidth()), kept);
    labels->PrintLabelTo(GetStaticText(), _x, _y, _caption, shown);
}
