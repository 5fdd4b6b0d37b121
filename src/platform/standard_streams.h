// The program's standard streams, made sure of before anything opens a file.
// A launcher may start the program with standard output or error closed;
// the next file, lock or display connection would then take the number,
// and every later message meant for a terminal would go into it (a message
// written into the display connection stops the game cold).
#pragma once

#include <string_view>

namespace platform {

// Gives each of descriptors 0, 1 and 2 that is closed a stand-in: the null
// device (`null_device`, /dev/null but in tests) where it opens; where it
// does not (a sandbox, a bare chroot), a pipe, which reads as an empty input
// on 0 and on 1 and 2 takes writes without ever blocking or raising SIGPIPE
// (its read end is held for the program's life, unread: once it is full,
// writes fail with EAGAIN). Call it first in main, before any library opens
// a descriptor.
void OpenClosedStandardStreams(const char* null_device = "/dev/null");

// Writes a message for the person who started the program to standard
// error, ended by a line break when it has none, and flushes it. Its control
// characters (but its line breaks) and bytes that are no UTF-8 are written
// as escapes (EscapedText of escaped_text.h): a name in it cannot act on the
// terminal. Names quoted in a line are best escaped where the line is made
// (EscapedName), which takes their line breaks too.
void WriteToStandardError(std::string_view text);

} // namespace platform
