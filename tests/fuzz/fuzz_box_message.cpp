// Feeds arbitrary bytes to the error box's reader, as its process gets them on
// standard input, and lays out whatever it accepts: the reader refuses
// (with a reason) or gives UTF-8 caption and text; the lines keep to their
// columns (a line of one character aside, which may be wider than all) and
// rows, stay UTF-8 (no character split), and hold the text's
// characters in order, blanks and line breaks aside, with nothing lost but
// what the last row cuts.
//
// Input: the message as it stands; its length also picks a second, narrow
// width to lay the text out in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/error_box_text.h"
#include "platform/utf8_sequence.h"

namespace {

std::string WithoutBlanks(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

void CheckLines(std::string_view text, size_t columns, size_t rows)
{
    const std::string lines = platform::WrapBoxText(text, columns, rows);
    if (!platform::IsUtf8(lines))
        __builtin_trap();
    size_t count = 1, used = 0, characters = 0;
    for (size_t at = 0; at < lines.size();) {
        if (lines[at] == '\n') {
            ++count;
            used = characters = 0;
            ++at;
            continue;
        }
        const platform::Utf8Sequence sequence = platform::ReadUtf8Sequence(lines, at);
        used += platform::BoxColumnsOf(sequence.code);
        if (++characters > 1 && used > columns)
            __builtin_trap();
        at += sequence.length;
    }
    if (count > rows)
        __builtin_trap();
    const std::string kept = WithoutBlanks(lines), all = WithoutBlanks(text);
    if (kept == all)
        return;
    // Cut at the last row: what is kept before the dots (as many as fit)
    // starts the text.
    const std::string dots = std::string("...").substr(0, columns);
    if (!kept.ends_with(dots) || !all.starts_with(std::string_view(kept).substr(0, kept.size() - dots.size())))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const platform::BoxMessage message = platform::DecodeBoxMessage(input);
    if (!message.error.empty()) {
        if (!message.caption.empty() || !message.text.empty())
            __builtin_trap();
        return 0;
    }
    if (!platform::IsUtf8(message.caption) || !platform::IsUtf8(message.text))
        __builtin_trap();
    CheckLines(message.text, platform::kBoxColumns, platform::kBoxRows);
    CheckLines(message.text, 1 + size % 13, 1 + size % 7);
    return 0;
}
