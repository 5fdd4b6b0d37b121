// The base of every dialog: a list of controls built from the `Control`
// children of a dialog element (Settings\Dialogs.xml holds one element per
// dialog under `Dialogs`), drawn in list order each frame (which also feeds
// them input), keyboard focus moved between buttons with the arrow keys, a
// lookup by id, and a result code that the handlers set and the owner reads.
//
// Cycle: the owner calls Load once, OnShow whenever it shows the dialog,
// Render(false) every frame, OnKeyDown for every key-down, and GetResult after
// the frame; a derived dialog finds its controls after Load and overrides the
// handlers it needs (usually OnClick, comparing the control's id).
//
// A press belongs to the dialog that was on top when it began. A dialog that
// takes input in a frame after one in which it did not (shown anew, or
// uncovered when the one over it closed) holds back the presses still in
// progress: the mouse button, Enter or Escape that closed or opened a
// dialog, and the second click of a double click, press nothing in it (the
// device controllers' HoldPress). A page of a page control is part of the
// dialog that holds it, not a dialog of its own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/base_control.h"
#include "gui/event_holder.h"

class CXMLNode;

class CBaseDialog : public CEventHolder {
public:
    CBaseDialog() = default;
    ~CBaseDialog() override;
    CBaseDialog(const CBaseDialog&) = delete;
    CBaseDialog& operator=(const CBaseDialog&) = delete;

    // Loads the controls with another receiver of their events (a page
    // control's pages report to the page control); a derived Load is not run.
    virtual bool Create(const CXMLNode& node, CEventHolder* children_holder);
    // Focus none, then the controls of the element appended to the list
    // (loading twice without ClearControls doubles them). False only for an
    // invalid element.
    virtual bool Load(const CXMLNode& node);
    virtual void ClearControls();
    // Result 0 and focus none; derived dialogs extend it and call it. The
    // next frame's input is the dialog's first.
    virtual void OnShow();
    // Left and Up focus the previous button, Right and Down the next.
    virtual void OnKeyDown(int virtual_key);
    virtual void Render(bool no_input);

    bool CreateControls(const CXMLNode& node);
    bool FocusNext() { return MoveFocus(+1); }
    bool FocusPrev() { return MoveFocus(-1); }
    // Tries each control once after the focused one, wrapping, the focused
    // one last; true when an enabled, visible, focusable control took it.
    bool MoveFocus(int dir);
    void Move(float dx, float dy);
    // The first control with the id (the list keeps owning it); null and a
    // logged error when there is none.
    CBaseControl* GetControl(const std::string& id);
    bool HasControl(const std::string& id) const;
    // Erases the first control with the id; the focus index is left as it is.
    bool RemoveControl(const std::string& id);
    // GetControl with a downcast: null for a missing control or another class.
    template <typename T>
    T* GetControlAs(const std::string& id)
    {
        return dynamic_cast<T*>(GetControl(id));
    }

    void SetResult(int result) { _result = result; }
    int GetResult() const { return _result; }
    int GetFocus() const { return _focus; }
    size_t GetControlCount() const { return _controls.size(); }
    // The controls in drawing order (the dialog owns them).
    const std::vector<std::shared_ptr<CBaseControl>>& GetControls() const { return _controls; }

protected:
    // At each frame the dialog takes input in: the presses in progress are
    // held back when it did not take input in the frame before.
    void TakeInputFrame();
    // Holds back the presses in progress, and the second click of a double
    // click with the pointer's press: a handler whose press removed
    // something, so that the rest of the gesture does not press again on
    // whatever came into its place.
    void HoldPressesInProgress();

    std::vector<std::shared_ptr<CBaseControl>> _controls;
    CEventHolder* _children_holder = nullptr;
    int _focus = -1;
    int _result = 0;
    // The engine's frame in which the dialog last took input; none before
    // the first, or since OnShow.
    std::optional<int> _input_frame;
    // Loaded by Create: a page of another dialog, which holds nothing back
    // itself (a page shown in its dialog is no dialog come to the top).
    bool _page = false;
};
