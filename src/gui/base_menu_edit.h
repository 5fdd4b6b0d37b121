// The typing part of the one-line text entry: while in editing mode and
// enabled, it takes the keys that went down in this frame. Enter ends editing,
// Backspace removes the last character (code point), and a letter or digit
// key (virtual keys '0' to 'Z') appends what the keyboard layout typed for it
// in this frame (the window system's text input, Shift and national letters
// included). Nothing waits for input: a frame without keys changes nothing.
// The content is UTF-8; its length is counted in code points and is kept
// below max_text_length and below kHardLimit. Space, punctuation and the
// numeric keypad add nothing. The holder sees each key first (OnEditKey, and
// may change it) and hears of each appended key (OnEditChar).
//
// Element keys besides placement and flags: max_text_length="12",
// text="ALIAS" (the label that prints the content, see CMenuEdit).
#pragma once

#include <string>

#include "gui/base_control.h"

class CBaseMenuEdit : public CBaseControl {
public:
    static constexpr int kDefaultMaxLength = 12;
    // Letters a description may allow: far more than any name or field.
    static constexpr int kMaxTextLength = 1000;
    static constexpr int kHardLimit = 100;

    explicit CBaseMenuEdit(CEventHolder* holder) : CBaseControl(holder) {}

    void ProcessInput() override;
    // Placement, the limit and the alias; the content is emptied. The editing
    // mode is left as it was.
    void Load(const CXMLNode& node) override;
    void Render(bool no_input) override;

    virtual void ClearText() { _content.clear(); }
    virtual void SetEditing(bool editing) { _editing = editing; }

    // The number of characters (code points) of the content.
    size_t GetLength() const;
    int GetMaxTextLength() const { return _max_text_length; }
    const std::string& GetAlias() const { return _alias; }

protected:
    std::string _alias;
    std::string _content;
    bool _editing = false;
    int _max_text_length = kDefaultMaxLength;
};
