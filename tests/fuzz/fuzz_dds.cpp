// Feeds arbitrary bytes to the DDS reader: it must refuse or read them without
// touching memory outside the input, and a read image must hold exactly its
// top level.
#include "sprites/dds_reader.h"
#include "platform/render_device.h"

#include <cstdlib>

#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CFuzzScratch::Create("dds");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dds::Image image;
    if (dds::ReadDDS({data, size}, image) == dds::ReadResult::Ok &&
        image.pixels.size() != platform::LevelSize(image.format, image.width, image.height)) {
        std::abort();
    }
    return 0;
}
