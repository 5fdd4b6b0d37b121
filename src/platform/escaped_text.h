// Outside text made safe to write where a terminal or a plain-text reader
// may show it: standard error and the log. A name the program did not choose
// (a folder's path, a link's target) may hold control characters that clear
// or retitle a terminal, or a line break that forges a line of its own, and
// bytes that are no UTF-8. These come out as escapes a reader can see and
// type back: "\n", "\x1b", "\xff", "\u009b" (a control character of the
// Latin-1 range, which some terminals obey as well), "\u202e" (a control of
// bidirectional text, which would turn the rest of the line around). Every
// other letter, whatever its alphabet, is kept as it is. Pure functions over
// bytes.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A name, escaped to be quoted within a line: every control character (a
// line break too), every byte that starts no whole UTF-8 sequence, and the
// backslash (so that an escape in the output always stands for what is in
// the name). Every path, link target, language name or program name put in a
// line for standard error or the log goes through this where the line is
// made.
std::string EscapedName(std::string_view name);

// The escaped name between single quotes, as messages quote a name.
std::string QuotedName(std::string_view name);

// A line (or, with `keep_line_breaks`, a text of lines) as a whole: the
// same escapes but for the backslash, which is kept, so a line that holds
// names escaped already comes out unchanged.
std::string EscapedText(std::string_view text, bool keep_line_breaks = false);

} // namespace platform
