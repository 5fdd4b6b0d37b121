// The error box's text: the message as the program hands it to the box's own
// process (caption and text through a pipe), read back there with every
// fault of outside input refused, and laid out in lines that keep the box
// inside a small screen. Pure functions over bytes; nothing here touches the
// system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whoever checks the box's text reads it with the same rule.
#include "platform/utf8_sequence.h"

namespace platform {

// The most bytes a message may take, caption, separator and text together:
// far more than a box can show, and under a pipe's buffer, so the program's
// write never waits on the box's process.
inline constexpr size_t kMaxBoxMessageBytes = 16 * 1024;

// SDL's X11 box draws with core fonts: about 7 pixels a column for Latin
// and Cyrillic letters, 17 for an ideograph or kana (two columns), 8 for a
// halfwidth kana, rows of 15 to 18 pixels; the box adds about 30 pixels
// across, and 80 down for its margins and button. 84 columns then make a
// box of at most about 750 pixels, and 24 rows one of at most about 520,
// inside an 800x600 screen whatever the letters.
inline constexpr size_t kBoxColumns = 84;
inline constexpr size_t kBoxRows = 24;

// The message on the pipe: the caption, one NUL, the text. Bytes that are
// no UTF-8 become '?', NULs become blanks, and the text is cut (at a whole
// character) to keep the message within kMaxBoxMessageBytes.
std::string EncodeBoxMessage(std::string_view caption, std::string_view text);

struct BoxMessage {
    std::string caption;
    std::string text;
    std::string error; // why the input was refused; empty when it was read
};

// Reads a message as EncodeBoxMessage writes it. Refused, with the reason in
// `error`: more than kMaxBoxMessageBytes, no NUL after the caption, a second
// NUL, or bytes that are no UTF-8 (overlong forms and surrogates included).
BoxMessage DecodeBoxMessage(std::string_view input);

// The text in lines of at most `columns` columns (BoxColumnsOf; a character
// is never split, and a line of one character wider than all columns holds
// it alone): lines break at blanks; a word longer than a line (a path) breaks
// after its last '/' or '\' that fits, else where the line is full. The
// text's own line breaks are kept. Beyond `rows` lines the last one says
// that the text goes on. Expects UTF-8 (as DecodeBoxMessage gives it);
// columns and rows of at least 1.
std::string WrapBoxText(std::string_view text, size_t columns, size_t rows);

// The columns a character takes in the box's lines: two for East Asian wide
// and fullwidth characters and emoji, which the box's fonts draw about twice
// as wide as a Latin letter (or leave blank at that width when they lack
// them), one for any other. The same on every machine, whatever its locale.
size_t BoxColumnsOf(char32_t code);

} // namespace platform
