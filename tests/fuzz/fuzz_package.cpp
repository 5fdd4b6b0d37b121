// Fuzzes the package reader: the input is written as Data.pak, its table is
// read and every entry it accepts is read back. Reads must stay inside the
// file and allocations within its size (AddressSanitizer and the fuzzer's
// memory limit watch both).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/file_opener.h"

namespace fs = std::filesystem;

namespace {

fs::path g_folder;

} // namespace

// The log goes to /dev/null: a long run would otherwise fill the disk.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/fuzz_package_XXXXXX";
    g_folder = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", g_folder.c_str(), 1);
    const fs::path save = g_folder / "Kestrune" / "Vantrel 3";
    fs::create_directories(save);
    fs::create_symlink("/dev/null", save / "log.html");
    std::atexit([] {
        std::error_code error;
        fs::remove_all(g_folder, error);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path package = g_folder / "Data.pak";
    if (std::FILE* file = std::fopen(package.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    FOP::CFileOpener opener(package.string());
    std::vector<uint8_t> contents;
    for (const std::string& name : opener.PackedNames())
        opener.ReadFile(name, contents);
    return 0;
}
