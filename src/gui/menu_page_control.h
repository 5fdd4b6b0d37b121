// Several pages of controls in the space of one control ("PAGECONTROL"), one
// shown at a time. Each page is a dialog of its own built from a `Page`
// element; its controls report to the holder of the page control, so the
// dialog that contains it handles them as its own. With page buttons in the
// kind, a row of buttons at the top-left corner (20 pixels apart) switches
// pages. Only the shown page draws and takes input. The button of the shown
// page is drawn as the kind's open button kind, the others as button kind 0,
// so the row shows which page is open.
//
// Kind, Settings\controls.xml: <PageControls><PageControl><PageButton
// width= height= open_kind=/></PageControl></PageControls> (no PageButton:
// no buttons; open_kind: the button kind of the open page's button, default 0).
// Element keys besides placement and flags: one child
//   <Page caption="ALIAS"><Control .../>...</Page>
// per page, in order; the caption labels its button. page_buttons="0" leaves
// the buttons out (the owner switches the pages).
#pragma once

#include <memory>
#include <vector>

#include "gui/base_control.h"
#include "gui/event_holder.h"

class CBaseDialog;
class CMenuButton;

namespace GUI {

struct PageControlDesc {
    int button_width = 0;
    int button_height = 0;
    int open_button_kind = 0;
    bool has_page_buttons = false;
};

} // namespace GUI

class CMenuPageControl : public CBaseControl, public CEventHolder {
public:
    // Gap between two page buttons.
    static constexpr int kButtonGap = 20;

    struct PageDesc {
        std::shared_ptr<CBaseDialog> page;
        std::shared_ptr<CMenuButton> button;
    };

    explicit CMenuPageControl(CEventHolder* holder);
    ~CMenuPageControl() override;

    static void LoadKinds();
    static const GUI::PageControlDesc& GetKind() { return _kind; }

    void ProcessInput() override {}
    // Moves the pages and the page buttons with the control.
    void SetPosition(float x, float y) override;
    void Load(const CXMLNode& node) override;
    void Clear() override { _pages.clear(); }
    void Render(bool no_input) override;
    // A page button was clicked: its page is shown.
    void OnClick(CBaseControl* control) override;

    // An index past the last page is logged and changes nothing.
    void SetActivePage(int index);
    int GetActivePage() const { return int(_active_page); }
    unsigned GetPageCount() const { return unsigned(_pages.size()); }
    CBaseDialog* GetPage(unsigned index) const { return index < _pages.size() ? _pages[index].page.get() : nullptr; }
    CMenuButton* GetPageButton(unsigned index) const
    {
        return index < _pages.size() ? _pages[index].button.get() : nullptr;
    }

private:
    // Each page button drawn as the kind its page's state asks for.
    void ShowOpenButton();

    static GUI::PageControlDesc _kind;
    static bool _kinds_loaded;

    std::vector<PageDesc> _pages;
    unsigned _active_page = 0;
};
