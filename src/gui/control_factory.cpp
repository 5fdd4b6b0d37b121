// The control factory: one line per control class.
#include "gui/control_factory.h"

#include <string>

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gui/control_kinds.h"
#include "gui/menu_button.h"
#include "gui/menu_check_box.h"
#include "gui/menu_edit.h"
#include "gui/menu_glyph.h"
#include "gui/menu_image.h"
#include "gui/menu_label.h"
#include "gui/menu_list_box.h"
#include "gui/menu_page_control.h"
#include "gui/menu_panel.h"
#include "gui/menu_progress_bar.h"
#include "gui/menu_track_bar.h"
#include "platform/escaped_text.h"

// Looks the type keyword up with GUI::GetControlKind, constructs the matching class with the
// holder, and only then lets the new control read the rest of its keys from the same node.
std::unique_ptr<CBaseControl> CreateControl(CEventHolder* holder, const CXMLNode& node)
{
    if (!node.IsValid())
        return nullptr;
    // A missing type attribute gives the empty string, which matches no keyword, so it is logged
    // below as an unknown control.
    const std::string type = node.GetAttribute("type", "");
    std::unique_ptr<CBaseControl> control;
    switch (GUI::GetControlKind(type)) {
    case GUI::CTRL_BUTTON:
        control = std::make_unique<CMenuButton>(holder);
        break;
    case GUI::CTRL_PANEL:
        control = std::make_unique<CMenuPanel>(holder);
        break;
    case GUI::CTRL_GLYPH:
        control = std::make_unique<CMenuGlyph>(holder);
        break;
    case GUI::CTRL_TRACKBAR:
        control = std::make_unique<CMenuTrackBar>(holder);
        break;
    case GUI::CTRL_LABEL:
        control = std::make_unique<CMenuLabel>(holder);
        break;
    case GUI::CTRL_IMAGE:
        control = std::make_unique<CMenuImage>(holder);
        break;
    case GUI::CTRL_LISTBOX:
        control = std::make_unique<CMenuListBox>(holder);
        break;
    case GUI::CTRL_EDIT:
        control = std::make_unique<CMenuEdit>(holder);
        break;
    case GUI::CTRL_CHECK_BOX:
        control = std::make_unique<CMenuCheckBox>(holder);
        break;
    case GUI::CTRL_PROGRESS_BAR:
        control = std::make_unique<CMenuProgressBar>(holder);
        break;
    case GUI::CTRL_PAGECONTROL:
        control = std::make_unique<CMenuPageControl>(holder);
        break;
    // GetControlKind returns -1 for any keyword outside its table; this message is kept apart from
    // the one for a known keyword that has no case.
    case -1:
        GetLog().Print(LOG_ERROR, "Error: Unknown control %s!", platform::QuotedName(type).c_str());
        return nullptr;
    default:
        // A keyword of the table whose class this program does not have yet.
        GetLog().Print(LOG_ERROR, "Error: control type %s is not available!", platform::QuotedName(type).c_str());
        return nullptr;
    }
    // Every path that leaves control empty has already returned, so control is never null here.
    control->Load(node);
    return control;
}
