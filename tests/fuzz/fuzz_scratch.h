// A throw-away folder for fuzzers whose input must be a file on the disk:
// each run writes the input under one name there. The folder also holds the
// discarded log and is removed when the fuzzer ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "fuzz_log.h"

class CFuzzScratch {
public:
    // Call from LLVMFuzzerInitialize.
    static void Create(const char* fuzzer)
    {
        const std::string folder = std::string("vantrel_fuzz_") + fuzzer + "_" + std::to_string(getpid());
        DiscardLog(folder.c_str());
        Folder() = std::filesystem::temp_directory_path() / folder;
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(Folder(), error);
        });
    }

    // Writes the input as the named file and returns its path.
    static std::filesystem::path Write(const char* name, const uint8_t* data, size_t size)
    {
        const std::filesystem::path path = Folder() / name;
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
        return path;
    }

private:
    static std::filesystem::path& Folder()
    {
        static std::filesystem::path folder;
        return folder;
    }
};
