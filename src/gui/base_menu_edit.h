// The typing part of the one-line text entry: while in editing mode and
// enabled, it takes the keys that went down and the text typed in this frame.
// Enter ends editing and Backspace removes the last character (code point).
// Otherwise the text the keyboard layout typed decides, whatever keys typed
// it (Shift, national letters on punctuation keys, an input method's text
// that comes in a later frame or without a key): each letter or digit of it
// that the field's label font draws is appended (IsLetterOrDigit, a fixed
// table; letters the font lacks would show as its "?"). Space, punctuation
// and symbols add nothing. Nothing waits for input: a frame without keys or
// text changes nothing. The content is UTF-8; its length is counted in code
// points and is kept below max_text_length and below kHardLimit. The holder
// sees each key first (OnEditKey, and may change it: a key turned into Enter
// ends editing and its text is not taken) and hears of each frame that
// appended letters (OnEditChar, with the letter or digit key that typed them,
// 'A' for a or A, or 0 for letters from another key or without one).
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

private:
    // Whether a typed character is appended: a letter or digit that the
    // label's font draws.
    bool Takes(char32_t letter) const;
    // Appends what the layout typed in this frame, up to the limits.
    void AppendTyped(IKeyboardController& keyboard);
};
