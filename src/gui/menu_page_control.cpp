// Page control: page dialogs, page buttons and the page shown.
#include "gui/menu_page_control.h"

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gui/base_dialog.h"
#include "gui/control_kinds.h"
#include "gui/control_math.h"
#include "gui/menu_button.h"

GUI::PageControlDesc CMenuPageControl::_kind;
bool CMenuPageControl::_kinds_loaded = false;

CMenuPageControl::CMenuPageControl(CEventHolder* holder) : CBaseControl(holder)
{
    if (!_kinds_loaded)
        LoadKinds();
}

CMenuPageControl::~CMenuPageControl() = default;

void CMenuPageControl::LoadKinds()
{
    _kinds_loaded = true;
    CXMLFile file(GUI::g_ControlsFile);
    const CXMLNode button = file.SelectNode("//Controls/PageControls/PageControl/PageButton");
    _kind.has_page_buttons = button.IsValid();
    // Screen pixels; the row of buttons is laid out in double.
    _kind.button_width = button.GetAttributeInt("width", 0, 0, GUI::kMaxPixels);
    _kind.button_height = button.GetAttributeInt("height", 0, 0, GUI::kMaxPixels);
    // An index into the button kinds; one the kinds file lacks is logged by
    // the button and drawn as kind 0.
    _kind.open_button_kind = button.GetAttributeInt("open_kind", 0, 0, GUI::kMaxKindItems - 1);
}

void CMenuPageControl::Load(const CXMLNode& node)
{
    CBaseControl::Load(node);
    _pages.clear();
    const CXMLNodeList pages = node.SelectNodes("Page", GUI::kMaxControls);
    // A page control whose owner chooses the page can go without the buttons.
    const bool with_buttons = _kind.has_page_buttons && node.GetAttributeInt("page_buttons", 1) != 0;
    for (int i = 0; i < pages.GetCount(); ++i) {
        PageDesc desc;
        desc.page = std::make_shared<CBaseDialog>();
        desc.page->Create(pages[i], _holder);
        if (with_buttons) {
            desc.button = std::make_shared<CMenuButton>(this);
            desc.button->Create(GUI::Whole(_x + (double(_kind.button_width) + kButtonGap) * i), GUI::Whole(_y),
                                _kind.button_width, _kind.button_height, pages[i].GetAttribute("caption", ""));
        }
        _pages.push_back(desc);
    }
    _active_page = 0;
    ShowOpenButton();
}

void CMenuPageControl::ShowOpenButton()
{
    for (size_t i = 0; i < _pages.size(); ++i) {
        const int kind = i == _active_page ? _kind.open_button_kind : 0;
        if (_pages[i].button && _pages[i].button->GetKind() != kind)
            _pages[i].button->SetKind(kind);
    }
}

void CMenuPageControl::SetPosition(float x, float y)
{
    const float dx = x - _x;
    const float dy = y - _y;
    for (const PageDesc& desc : _pages) {
        desc.page->Move(dx, dy);
        if (desc.button)
            desc.button->SetPosition(desc.button->GetX() + dx, desc.button->GetY() + dy);
    }
    CBaseControl::SetPosition(x, y);
}

void CMenuPageControl::SetActivePage(int index)
{
    if (index < 0 || size_t(index) >= _pages.size()) {
        GetLog().Print(LOG_ERROR, "Error: invalid page index: %d! PageCount: %d", index, int(_pages.size()));
        return;
    }
    _active_page = unsigned(index);
    ShowOpenButton();
}

void CMenuPageControl::OnClick(CBaseControl* control)
{
    for (size_t i = 0; i < _pages.size(); ++i) {
        if (_pages[i].button.get() == control) {
            SetActivePage(int(i));
            return;
        }
    }
}

void CMenuPageControl::Render(bool /*no_input*/)
{
    if (!_visible)
        return;
    // A handler of the owning dialog may Clear or Load this control while a
    // page or a button draws: each is held for the length of its call, and
    // the buttons are walked by index over whatever list is current.
    if (_active_page < _pages.size()) {
        const std::shared_ptr<CBaseDialog> page = _pages[_active_page].page;
        page->Render(false);
    }
    for (size_t i = 0; i < _pages.size(); ++i) {
        if (const std::shared_ptr<CMenuButton> button = _pages[i].button)
            button->Render(false);
    }
}
