// The control factory: one line per control class.
#include "gui/control_factory.h"

#include <string>

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gui/control_kinds.h"
#include "gui/menu_button.h"
#include "gui/menu_glyph.h"
#include "gui/menu_panel.h"

std::unique_ptr<CBaseControl> CreateControl(CEventHolder* holder, const CXMLNode& node)
{
    if (!node.IsValid())
        return nullptr;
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
    case -1:
        GetLog().Print(LOG_ERROR, "Error: Unknown control '%s'!", type.c_str());
        return nullptr;
    default:
        // A keyword of the table whose class this program does not have yet.
        GetLog().Print(LOG_ERROR, "Error: control type '%s' is not available!", type.c_str());
        return nullptr;
    }
    control->Load(node);
    return control;
}
