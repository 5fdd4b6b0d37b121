// Fuzzers log every refused input; over a long run the log would fill the
// disk, so it is pointed at a throw-away save folder whose log is /dev/null.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <system_error>

inline void DiscardLog(const char* folder)
{
    const auto home = std::filesystem::temp_directory_path() / folder;
    const auto save = home / "Kestrune" / "Vantrel 3";
    std::error_code error;
    std::filesystem::create_directories(save, error);
    std::filesystem::remove(save / "log.html", error);
    std::filesystem::create_symlink("/dev/null", save / "log.html", error);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
}
