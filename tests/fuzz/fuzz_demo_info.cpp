// Fuzzes decoding a demonstration's recorded input: counts against the file
// size, coordinates that are not numbers, trailing bytes. A decoded file
// must encode back to the bytes it was read from, minus any trailing ones.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gameplay/demo_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DemoInfo info;
    std::string error;
    std::string warning;
    if (!DemoInfo::Decode(data, size, info, error, warning))
        return 0;
    const std::vector<uint8_t> again = info.Encode();
    if (again.size() > size || std::memcmp(again.data(), data, again.size()) != 0)
        std::abort();
    return 0;
}
