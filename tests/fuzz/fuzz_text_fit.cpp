// Feeds arbitrary texts (a folder's path comes from the environment, in any
// bytes and of any length) and boxes to the fitting of a text into lines,
// measured by a small font as the notices measure theirs: it must end, and
// give no more lines than the box holds, none of them wider than the box.
//
// Input: the first byte gives the lines (low 3 bits), the next two the width
// in pixels (little-endian, below 1024); the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_font.h"
#include "fuzz_log.h"
#include "gui/base_bitmap_font.h"
#include "gui/text_fit.h"

namespace {

CBaseBitmapFont& Font()
{
    static CBaseBitmapFont* font = [] {
        DiscardLog("vantrel_fuzz_text_fit");
        // Printable ASCII of growing widths and the ellipsis; everything else
        // is drawn as the '?'.
        CFontDescr descr;
        descr.line_count = 2;
        FillStrip(descr.lines[0], 0, 16, 0x20, 0x7E, [](uint32_t code) { return 4 + code % 9; });
        FillStrip(descr.lines[1], 20, 36, 0x2026, 0x2026, [](uint32_t) { return 14u; });
        auto* f = new CBaseBitmapFont();
        f->AddFont(descr, nullptr);
        f->SetStyle(2, 16.0f, 1.0f);
        return f;
    }();
    return *font;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int lines = data[0] & 7;
    const int width = (data[1] | (data[2] << 8)) % 1024;
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
    const TextMeasure measure = [](const std::string& line) { return Font().GetStringWidth(line.c_str()); };
    const std::vector<std::string> fitted = FitTextInLines(text, width, lines, "\u2026", measure);
    if (int(fitted.size()) > lines)
        __builtin_trap();
    for (const std::string& line : fitted) {
        if (line.empty() || measure(line) > width)
            __builtin_trap();
    }
    return 0;
}
