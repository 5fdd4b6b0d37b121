// Fuzzes the package reader: the input is written as Data.pak, its table is
// read and every entry it accepts is read back. Reads must stay inside the
// file and allocations within its size (AddressSanitizer and the fuzzer's
// memory limit watch both).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/file_opener.h"

#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CFuzzScratch::Create("package");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FOP::CFileOpener opener(CFuzzScratch::Write("Data.pak", data, size).string());
    std::vector<uint8_t> contents;
    for (const std::string& name : opener.PackedNames())
        opener.ReadFile(name, contents);
    return 0;
}
