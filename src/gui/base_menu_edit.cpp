// Edit field typing: frame keys, the layout's text, Backspace by code point.
#include "gui/base_menu_edit.h"

#include <algorithm>
#include <iterator>

#include "engine/input_devices.h"
#include "engine/unicode_string.h"
#include "engine/xml_file.h"
#include "gui/event_holder.h"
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

// Letters and digits of any script; blanks and control characters that the
// same frame may have typed with other keys are left out.
bool Typeable(char32_t c)
{
    return c > U' ' && c != 0x7F && !(c >= 0x80 && c <= 0xA0);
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
    if (!keyboard->GetPressedKey(&key))
        return;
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
    int ch = 0;
    int modifiers = 0;
    if (!keyboard->GetPressedChar(&ch, &modifiers))
        return;
    std::u32string text = ToCodePoints(_content);
    const size_t limit = size_t(std::max(0, std::min(_max_text_length, kHardLimit)));
    if (text.size() >= limit)
        return;
    if (ch < '0' || ch > 'Z')
        return;
    // A key whose layout types several characters stops at the limit.
    for (const char32_t c : ToCodePoints(keyboard->GetTypedText())) {
        if (text.size() >= limit)
            break;
        if (Typeable(c))
            text.push_back(c);
    }
    _content = ToUtf8(text);
    if (_holder)
        _holder->OnEditChar(this, char(ch));
}

void CBaseMenuEdit::Render(bool no_input)
{
    if (!no_input)
        ProcessInput();
}
