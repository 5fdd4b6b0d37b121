// Edit field typing: the frame's keys, the layout's text, Backspace by code point.
#include "gui/base_menu_edit.h"

#include <algorithm>
#include <iterator>

#include "engine/input_devices.h"
#include "engine/letter_or_digit.h"
#include "engine/unicode_string.h"
#include "engine/xml_file.h"
#include "gui/event_holder.h"
#include "gui/language_keeper.h"
#include "platform/virtual_keys.h"

namespace {

std::u32string ToCodePoints(const std::string& utf8)
{
    std::u32string text;
    Utf8ToUtf32(utf8.begin(), utf8.end(), std::back_inserter(text), U'?');
    return text;
}

std::string ToUtf8(const std::u32string& text)
{
    std::string utf8;
    Utf32ToUtf8(text.begin(), text.end(), std::back_inserter(utf8), uint8_t('?'));
    return utf8;
}

// The letter or digit key pressed in this frame, as holders know keys ('A'
// for a or A, '7'); 0 when the frame's letters came from another key (б on
// the comma key of a Russian layout) or without a key (an input method's).
int TypingKey(IKeyboardController& keyboard)
{
    int key = 0;
    if (!keyboard.GetPressedChar(&key, nullptr) || key < '0' || key > 'Z')
        return 0;
    return key;
}

} // namespace

void CBaseMenuEdit::Load(const CXMLNode& node)
{
    CBaseControl::Load(node);
    _max_text_length = node.GetAttributeInt("max_text_length", kDefaultMaxLength, 0, kMaxTextLength);
    _alias = node.GetAttribute("text", "");
    _content.clear();
}

size_t CBaseMenuEdit::GetLength() const
{
    return ToCodePoints(_content).size();
}

void CBaseMenuEdit::ProcessInput()
{
    IKeyboardController* keyboard = Keyboard();
    if (!_enabled || !_editing || !keyboard)
        return;
    int key = 0;
    if (keyboard->GetPressedKey(&key)) {
        if (_holder)
            _holder->OnEditKey(this, &key);
        if (key == VK_RETURN) {
            SetEditing(false);
            return;
        }
        if (key == VK_BACK) {
            std::u32string text = ToCodePoints(_content);
            if (text.empty())
                return;
            text.pop_back();
            _content = ToUtf8(text);
            return;
        }
    }
    AppendTyped(*keyboard);
}

bool CBaseMenuEdit::Takes(char32_t letter) const
{
    return IsLetterOrDigit(letter) && GetLanguageKeeper()->LabelDrawsLetter(_alias, letter);
}

void CBaseMenuEdit::AppendTyped(IKeyboardController& keyboard)
{
    const std::string typed = keyboard.GetTypedText();
    if (typed.empty())
        return;
    std::u32string text = ToCodePoints(_content);
    const size_t limit = size_t(std::max(0, std::min(_max_text_length, kHardLimit)));
    const size_t before = text.size();
    // A key whose layout types several characters stops at the limit.
    for (const char32_t c : ToCodePoints(typed)) {
        if (text.size() >= limit)
            break;
        if (Takes(c))
            text.push_back(c);
    }
    if (text.size() == before)
        return;
    _content = ToUtf8(text);
    if (_holder)
        _holder->OnEditChar(this, char(TypingKey(keyboard)));
}

void CBaseMenuEdit::Render(bool no_input)
{
    if (!no_input)
        ProcessInput();
}
