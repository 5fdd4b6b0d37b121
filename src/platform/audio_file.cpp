// Whole-file reads for the audio layer; see audio_file.h.
#include "platform/audio_file.h"

#include "platform/file_system.h"

#include <cstdio>
#include <memory>

namespace platform {

bool ReadAudioFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    // Cleared first, so every failing return leaves `bytes` empty.
    bytes.clear();
    const std::string local = ResolveContentPath(path);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(local.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    // A failed ftell gives -1 and is refused like an empty file. Anything over
    // AUDIO_MAX_FILE_BYTES is refused too.
    const long size = std::ftell(file.get());
    if (size <= 0 || static_cast<unsigned long>(size) > AUDIO_MAX_FILE_BYTES)
        return false;
    // The seek to the end left the position there, so it must return to the start before reading.
    std::rewind(file.get());
    bytes.resize(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace platform
