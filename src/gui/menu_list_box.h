// A vertical list of labels, one item per row ("LISTBOX"): the selected item
// is marked by a translucent bar, an optional scroll bar (a track bar of the
// kind the list box kind names) stands at its left, the pointer selects a
// row while the left button is held, the wheel steps the selection and a
// double click tells the holder (OnDoubleClick). Each item is a label alias
// and a value; a non-zero value draws the row grey (0x808080, the label's
// own font, height and alpha), an entry that cannot be chosen. The holder
// hears of every selection (OnSelChange) and may draw the rows itself
// (owner draw: OnDrawText with the item index and the row's place).
//
// Kind, Settings\controls.xml:
//   <ListBoxes><ListBox item_dis_x= item_dis_y=>
//     <ScrollBar left= top= width= height= kind=/>   optional; place relative
//   </ListBox></ListBoxes>                           to the list's corner
// Element keys besides placement and flags: item_height="30".
//
// Owners fill a list with ClearItems, AddItem for each row and SelectItem of
// the row to show selected. Only rows that hold an item are drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/base_control.h"
#include "gui/event_holder.h"

class CLanguageKeeper;
class CMenuTrackBar;
class CTexturedRectsList;

namespace GUI {

struct ListBoxDesc {
    FLOAT_RECT scroll_bar_rect;
    int scroll_bar_kind = 0;
    int item_dis_x = 0;
    int item_dis_y = 0;
    bool has_scroll_bar = false;
};

} // namespace GUI

class CMenuListBox : public CBaseControl, public CEventHolder {
public:
    static constexpr uint32_t kGreyColor = 0x808080;
    static constexpr uint32_t kHighlightColor = 0x666666;
    static constexpr unsigned kHighlightAlpha = 160;
    static constexpr int kDefaultItemHeight = 30;

    struct ListBoxItem {
        std::string alias;
        int value = 0;
    };

    explicit CMenuListBox(CEventHolder* holder);
    ~CMenuListBox() override;

    static void LoadKinds();
    static const GUI::ListBoxDesc& GetKind() { return _kind; }

    void ProcessInput() override;
    void OnMove() override;
    void SetPosition(float x, float y) override;
    void Load(const CXMLNode& node) override;
    void Clear() override { ClearItems(); }
    void Render(bool no_input) override;
    // The scroll bar moved: its value becomes the selection.
    void OnValueChanged(CBaseControl* control) override;

    void AddItem(const std::string& alias);
    // Selection, first visible row, row count and scroll bar stay.
    void ClearItems() { _items.clear(); }
    unsigned GetItemCount() const { return unsigned(_items.size()); }
    // These three throw std::out_of_range for an index past the end.
    std::string GetItemText(unsigned index) const;
    void SetItemText(unsigned index, const std::string& alias);
    void SetItemValue(unsigned index, int value);
    // An index past the end is logged and changes nothing.
    void SetSelection(unsigned index);
    // SetSelection, and the scroll bar's thumb follows.
    void SelectItem(unsigned index);
    unsigned GetSelection() const { return _selection; }
    void EnsureVisible(unsigned index);
    void SetItemHeight(int height) { _item_height = height; }
    void SetOwnerDraw(int owner_draw) { _owner_draw = owner_draw; }

    unsigned GetFirstVisible() const { return _first_visible; }
    int GetVisibleCount() const { return _total_visible_item; }
    CMenuTrackBar* GetScrollBar() const { return _scrollbar.get(); }
    // The selection bar's batch.
    CTexturedRectsList* GetHighlight() const { return _highlight.get(); }

private:
    void UpdateHighlight();
    const ListBoxItem& Item(unsigned index) const;

    static GUI::ListBoxDesc _kind;
    static bool _kinds_loaded;

    int _owner_draw = 0;
    std::vector<ListBoxItem> _items;
    unsigned _selection = 0;
    unsigned _first_visible = 0;
    int _total_visible_item = 0;
    std::unique_ptr<CMenuTrackBar> _scrollbar;
    CLanguageKeeper* _keeper = nullptr;
    int _item_height = kDefaultItemHeight;
    int _list_inset = 0;
    std::unique_ptr<CTexturedRectsList> _highlight;
};
