// Fuzzes reading a level file: enemy cannon timings, power-up limit, troops
// with their formations, music and background, as the level loader reads them.
#include <cstdint>

#include "engine/xml_file.h"
#include "gameplay/level_loader.h"

#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CFuzzScratch::Create("level");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = CFuzzScratch::Write("Level.xml", data, size).string();
    // The loader ends the program on a file that does not parse, as for every
    // description file; only parsable ones are worth its time.
    CXMLFile probe;
    if (!probe.TryLoad(path))
        return 0;
    CLevelLoader loader;
    CLevelDescr level;
    loader.LoadLevel(path, level);
    return 0;
}
