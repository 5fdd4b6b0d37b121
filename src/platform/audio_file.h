// Reading sound and music files from the working folder, by content paths
// (see ResolveContentPath: '\' separators, letter case ignored).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Files above this size are refused rather than read into memory.
constexpr size_t AUDIO_MAX_FILE_BYTES = 256u * 1024u * 1024u;

// Reads the whole file; false when it is missing, unreadable, empty or too large.
bool ReadAudioFile(const std::string& path, std::vector<uint8_t>& bytes);

} // namespace platform
