// The program's standard streams, made sure of before anything opens a file.
// A launcher may start the program with standard output or error closed;
// the next file, lock or display connection would then take the number,
// and every later message meant for a terminal would go into it (a message
// written into the display connection stops the game cold).
#pragma once

namespace platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Call it
// first in main, before any library opens a descriptor.
void OpenClosedStandardStreams();

} // namespace platform
