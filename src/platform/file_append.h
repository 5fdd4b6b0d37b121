// Appending to a file so that a reader never finds half of what was added:
// the log adds one table row at a time, and a full disk must leave it ending
// at its last whole row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Appends the bytes to the file, creating it (mode 0600) when it is missing;
// a symbolic link is followed. When they cannot all be written (disk full,
// file size limit), a regular file is cut back to the size it had before, so
// it holds all of them or none. Gives the offset where they begin (0 for a
// file that is not a regular one), or nothing when they were not written.
std::optional<uint64_t> AppendWhole(const std::string& path, std::string_view bytes);

// Cuts a regular file that is `size` bytes long back to `new_size` bytes,
// taking away what was appended last. Nothing is cut, and false returned,
// when the file is not a regular one or is not of that size (someone else
// wrote to it since).
bool CutFileBack(const std::string& path, uint64_t size, uint64_t new_size);

} // namespace platform
