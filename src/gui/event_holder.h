// The receiver of control events. A control knows one holder and reports what
// happens to it by calling the holder's handlers with itself first; holders
// tell their controls apart by id. Every handler does nothing here, so a
// holder overrides only the events it needs. Dialogs are holders, and so are
// the composite controls for the controls they build inside them.
#pragma once

#include <string>

class CBaseControl;

class CEventHolder {
public:
    CEventHolder() = default;
    virtual ~CEventHolder() = default;

    virtual void OnMouseEnter(CBaseControl* /*control*/) {}
    virtual void OnMouseLeave(CBaseControl* /*control*/) {}
    // A press that ended over the control.
    virtual void OnClick(CBaseControl* /*control*/) {}
    virtual void OnPress(CBaseControl* /*control*/) {}
    virtual void OnRelease(CBaseControl* /*control*/) {}
    // Raised only by owners that call the button's ButtonEnter and ButtonLeave.
    virtual void OnButtonEnter(CBaseControl* /*control*/) {}
    virtual void OnButtonLeave(CBaseControl* /*control*/) {}
    // A track bar's value or range was set or changed.
    virtual void OnValueChanged(CBaseControl* /*control*/) {}
    // An edit field in editing mode, before it acts on the key; the holder may change it.
    virtual void OnEditKey(CBaseControl* /*control*/, int* /*key*/) {}
    // An edit field after it appended a character.
    virtual void OnEditChar(CBaseControl* /*control*/, char /*ch*/) {}
    virtual void OnSelChange(CBaseControl* /*control*/, int /*index*/) {}
    // An owner-drawn label or list item: the holder draws the text.
    virtual void OnDrawText(CBaseControl* /*control*/, int /*index*/, int /*x*/, int /*y*/,
                            const std::string& /*alias*/)
    {
    }
    virtual void OnDoubleClick(CBaseControl* /*control*/, int /*index*/) {}
};
