// Feeds arbitrary attribute text to the number and list readers that every
// description file goes through: none may crash, read out of bounds or hang.
// The first byte picks the delimiter set of the split.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_helpers.h"
#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CFuzzScratch::Create("number_text");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    static const std::string_view kDelimiterSets[] = {" ,", ",", "|", "", " \t;=", std::string_view("\0,", 2)};
    const std::string_view delimiters = kDelimiterSets[data[0] % std::size(kDelimiterSets)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // Summed in 64 bits: the readers may return anything in the int range.
    volatile int64_t sink = int64_t(StringToInt(text)) + HexToInt(text) + StringToBool(text);
    volatile float fsink = StringToFloat(text);
    const FLOAT_RECT rect = StringToRect(text);
    fsink = rect.left + rect.top + rect.right + rect.bottom;

    std::vector<std::string> pieces;
    const int count = SplitString(&pieces, text, delimiters);
    for (const std::string& piece : pieces) {
        if (piece.empty() || piece.find_first_of(delimiters) != std::string::npos) {
            __builtin_trap(); // a piece is never empty and never holds a delimiter
        }
    }
    std::vector<int> values;
    if (SplitStringToInts(&values, text, delimiters) != count) {
        __builtin_trap();
    }
    (void)sink;
    (void)fsink;
    return 0;
}
