// List box: rows of labels, selection bar, scroll bar, pointer and wheel.
#include "gui/menu_list_box.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input_devices.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gui/control_kinds.h"
#include "gui/control_math.h"
#include "gui/language_keeper.h"
#include "gui/menu_track_bar.h"
#include "sprites/textured_rects_list.h"

// The kind is shared by every list box and is read from the controls file by the first
// constructor, unless LoadKinds already ran.
GUI::ListBoxDesc CMenuListBox::_kind;
bool CMenuListBox::_kinds_loaded = false;

namespace {

constexpr const char* kHighlightTexture = "Textures\\Common\\square.tga";

} // namespace

CMenuListBox::CMenuListBox(CEventHolder* holder)
    : CBaseControl(holder), _highlight(std::make_unique<CTexturedRectsList>())
{
    if (!_kinds_loaded)
        LoadKinds();
    _highlight->LoadTexture(kHighlightTexture);
}

CMenuListBox::~CMenuListBox() = default;

void CMenuListBox::LoadKinds()
{
    // The flag is set before the file is read, so later constructors skip the read even when the
    // file lacks the list box element.
    _kinds_loaded = true;
    CXMLFile file(GUI::g_ControlsFile);
    const CXMLNode list = file.SelectNode("//Controls/ListBoxes/ListBox");
    const CXMLNode bar = list.SelectNode("ScrollBar");
    // Reset to defaults so a repeated LoadKinds keeps no scroll-bar values from an earlier read
    // when the new file has no ScrollBar element.
    _kind = GUI::ListBoxDesc{};
    _kind.item_dis_x = GUI::ReadPixels(list, "item_dis_x", 0);
    _kind.item_dis_y = GUI::ReadPixels(list, "item_dis_y", 0);
    _kind.has_scroll_bar = bar.IsValid();
    const float left = float(GUI::ReadPixels(bar, "left", 0));
    const float top = float(GUI::ReadPixels(bar, "top", 0));
    // The file gives the bar as a corner plus a width and height, relative to the list's corner;
    // they are turned into left/top/right/bottom here.
    _kind.scroll_bar_rect = FLOAT_RECT(left, top, left + float(GUI::ReadPixels(bar, "width", 0)),
                                       top + float(GUI::ReadPixels(bar, "height", 0)));
    _kind.scroll_bar_kind = bar.GetAttributeInt("kind", 0);
}

void CMenuListBox::Load(const CXMLNode& node)
{
    CBaseControl::Load(node);
    // A row of no height is reported where the rows are laid out.
    _item_height = node.GetAttributeInt("item_height", _item_height, 0, GUI::kMaxPixels);
    // Cached for Render, which asks for the keeper again each frame while this stays null.
    _keeper = GetLanguageKeeper();
    if (_kind.has_scroll_bar) {
        // The list box is the bar's holder, so the bar's value changes arrive at OnValueChanged.
        _scrollbar = std::make_unique<CMenuTrackBar>(this);
        _scrollbar->Create(_kind.scroll_bar_rect, unsigned(_kind.scroll_bar_kind));
        _scrollbar->SetPosition(_x + _kind.scroll_bar_rect.left, _y + _kind.scroll_bar_rect.top);
        // Rows, the selection bar and the pointer area start this far right of the list's corner:
        // the bar's width plus 10 pixels. A bar 16 wide gives an inset of 26.
        _list_inset = GUI::Whole(_kind.scroll_bar_rect.Width() + 10.0f);
    }
    // Loading drops all rows and scrolls to the top, but the selection index is left as it was.
    _items.clear();
    _first_visible = 0;
    _total_visible_item = 0;
}

void CMenuListBox::AddItem(const std::string& alias)
{
    _items.push_back({alias, 0});
    // Rows of no height would make endless rows: such a list shows none.
    const int rows = LOG_ASSERT(_item_height > 0) ? GUI::Whole(_height / float(_item_height)) : 0;
    _total_visible_item = std::clamp(rows, 0, int(_items.size()));
    if (_scrollbar)
        _scrollbar->SetMax(int(_items.size()) - 1);
}

const CMenuListBox::ListBoxItem& CMenuListBox::Item(unsigned index) const
{
    if (index >= _items.size())
        throw std::out_of_range("ListBox index out of bounds!");
    return _items[index];
}

std::string CMenuListBox::GetItemText(unsigned index) const
{
    return Item(index).alias;
}

void CMenuListBox::SetItemText(unsigned index, const std::string& alias)
{
    // Item hands back a const reference to the vector's element; this method is non-const, so
    // writing through the cast reaches the list's own item.
    const_cast<ListBoxItem&>(Item(index)).alias = alias;
}

void CMenuListBox::SetItemValue(unsigned index, int value)
{
    const_cast<ListBoxItem&>(Item(index)).value = value;
}

void CMenuListBox::SetSelection(unsigned index)
{
    if (index >= _items.size()) {
        GetLog().Print(LOG_ERROR, "Error: ListBox index %u out of bounds! Total items - %u", index,
                       unsigned(_items.size()));
        return;
    }
    _selection = index;
    // The first visible row must be settled before the bar is placed, because UpdateHighlight
    // places it relative to that row.
    EnsureVisible(index);
    UpdateHighlight();
    // The holder hears of every valid call, also when the index equals the current selection.
    if (_holder)
        _holder->OnSelChange(this, int(_selection));
}

void CMenuListBox::SelectItem(unsigned index)
{
    SetSelection(index);
    if (_scrollbar)
        _scrollbar->SetValue(int(_selection));
}

// Scrolls only when the index lies outside the shown window, then puts the window's top at the
// index, pulled back so the window never runs past the last item. With 10 items and 4 rows, index
// 8 first gives top 8; 10 is less than 12, so the top becomes 6 and rows 6 to 9 show.
void CMenuListBox::EnsureVisible(unsigned index)
{
    const unsigned rows = unsigned(_total_visible_item);
    if (index >= _first_visible && index < _first_visible + rows)
        return;
    _first_visible = index;
    if (_items.size() < size_t(index) + rows)
        _first_visible = unsigned(_items.size()) - rows;
}

void CMenuListBox::UpdateHighlight()
{
    if (_selection >= _items.size())
        return;
    // The bar's row counts from the top of the shown window, not from the first item.
    const float row = float(int(_selection) - int(_first_visible));
    const float h = float(_item_height);
    _highlight->Reset();
    // The bar spans from the inset to the right edge, sits 2 pixels above its row, and maps the
    // whole texture (0 to 1 in both axes).
    _highlight->AddRect(FLOAT_RECT(_x + float(_list_inset), _y + row * h - 2.0f, _x + _width, _y + (row + 1.0f) * h - 2.0f),
                        FLOAT_RECT(0, 0, 1, 1));
    _highlight->SetColor(kHighlightColor);
    _highlight->SetAlpha(kHighlightAlpha);
}

void CMenuListBox::OnMove()
{
    // The bar's rectangle holds screen coordinates, so it has to be rebuilt whenever the control
    // moves.
    UpdateHighlight();
}

void CMenuListBox::SetPosition(float x, float y)
{
    CBaseControl::SetPosition(x, y);
    // The bar keeps its kind's offset from the list's new corner.
    if (_scrollbar)
        _scrollbar->SetPosition(x + _kind.scroll_bar_rect.left, y + _kind.scroll_bar_rect.top);
}

void CMenuListBox::OnValueChanged(CBaseControl* control)
{
    // Value changes from any other control are ignored here.
    if (!LOG_ASSERT(_scrollbar != nullptr) || control != _scrollbar.get())
        return;
    // While an owner refills the list, every row added moves the bar's end
    // and the bar reports the value it kept from before, which may lie past
    // the rows added so far. That is no choice of the player's: the owner
    // selects its row once the list is full.
    const int value = _scrollbar->GetValue();
    if (value >= 0 && size_t(value) < _items.size())
        SetSelection(unsigned(value));
}

void CMenuListBox::ProcessInput()
{
    IMouseController* mouse = Mouse();
    if (!mouse)
        return;
    const float mx = float(mouse->GetX());
    const float my = float(mouse->GetY());
    // The strict comparisons leave the edges out, and the strip left of the inset (the scroll bar)
    // is not part of the list's area.
    _mouse_over = _x + float(_list_inset) < mx && mx < _x + _width && _y < my && my < _y + _height;
    if (!_mouse_over)
        return;
    // Wheel down (negative) steps to the next row and wheel up to the previous one, stopping at
    // both ends of the list.
    if (mouse->GetWheel() < 0 && size_t(_selection) + 1 < _items.size())
        SelectItem(_selection + 1);
    if (mouse->GetWheel() > 0 && _selection > 0)
        SelectItem(_selection - 1);
    if (mouse->IsButtonDown(0) && LOG_ASSERT(_item_height != 0)) {
        // The row under the pointer counts from the first visible item. With _y 100, rows 30 high,
        // the pointer at 160 and first visible 3, the result is 2 + 3 = 5. The button is tested
        // every frame, so a held button follows the pointer.
        const int row = GUI::Whole((my - _y) / float(_item_height) + float(_first_visible));
        if (row >= 0 && size_t(row) < _items.size())
            SelectItem(unsigned(row));
    }
    // The index reported is the selection as it stands after this call's own clicks.
    if (mouse->IsDoubleClicked(0) && _holder)
        _holder->OnDoubleClick(this, int(_selection));
}

void CMenuListBox::Render(bool no_input)
{
    if (!_visible || _items.empty())
        return;
    // Input is handled before drawing, so a click already moves the bar in the frame that sees it.
    if (!no_input)
        ProcessInput();
    _highlight->Render();
    if (_scrollbar)
        _scrollbar->Render(false);
    CLanguageKeeper* keeper = _keeper ? _keeper : GetLanguageKeeper();
    for (int i = 0; i < _total_visible_item; ++i) {
        const size_t k = size_t(_first_visible) + size_t(i);
        // After a refill the first visible row may lie past the end until the
        // owner selects an item; rows without an item are left empty.
        if (k >= _items.size())
            break;
        const ListBoxItem& item = _items[k];
        // Text positions are rounded to whole pixels.
        const float x = float(GUI::Whole(_x + float(_list_inset) + float(_kind.item_dis_x)));
        const float y = float(GUI::Whole(_y + float(i * _item_height) + float(_kind.item_dis_y)));
        // In owner draw the holder gets the item's index in the full list and the row's place, and
        // this control prints nothing itself.
        if (_owner_draw) {
            if (_holder)
                _holder->OnDrawText(this, int(k), int(x), int(y), item.alias);
            continue;
        }
        // A non-zero value prints the label in its own style but in grey. The override is switched
        // off after each row so it does not carry over to other labels.
        if (item.value != 0) {
            keeper->EnableStyleOverride(true);
            keeper->SetStyleOverride(keeper->GetLabel(item.alias));
            keeper->SetColorOverride(int(kGreyColor));
        } else {
            keeper->EnableStyleOverride(false);
        }
        keeper->PrintLabel(x, y, item.alias);
        keeper->EnableStyleOverride(false);
    }
}
