// The screenshots (".tga" files) of a folder, for tests that press
// PrintScreen against the process's save folder and must leave it as found.
#pragma once

#include <filesystem>
#include <system_error>

#include "engine/save_dir.h"

namespace test_support {

// Where PrintScreen saves in a run without a folder of its own: the
// process's save folder, made when missing.
inline std::filesystem::path ScreenshotFolder()
{
    const std::filesystem::path folder = CSaveDir::Instance().GetPath();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

inline int ScreenshotsIn(const std::filesystem::path& folder)
{
    int count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        count += entry->path().extension() == ".tga";
    return count;
}

inline void RemoveScreenshots(const std::filesystem::path& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->path().extension() == ".tga")
            std::filesystem::remove(entry->path(), error);
}

} // namespace test_support
