// Feeds arbitrary label texts and arguments to the label formatting and lays
// the result out in a small font: whatever conversions a labels file holds
// and whatever the caller passes, nothing may read a missing argument, the
// text may not pass 511 bytes, and the layout may not pass 512 glyphs or
// produce a rectangle that is not a finite number.
//
// Input: the first byte gives the number of arguments (low 2 bits), each
// following byte its kind (low 2 bits: signed, unsigned, floating, text) and
// the next 8 bytes its value; the rest is the label text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_font.h"
#include "fuzz_log.h"
#include "gui/base_bitmap_font.h"
#include "gui/label_format.h"

namespace {

CBaseBitmapFont& Font()
{
    static CBaseBitmapFont* font = [] {
        DiscardLog("vantrel_fuzz_label_text");
        CFontDescr descr;
        descr.line_count = 2;
        FillStrip(descr.lines[0], 0, 20, 0x20, 0x7E, [](uint32_t) { return 8u; });
        // A strip without height, for the letters of Cyrillic.
        FillStrip(descr.lines[1], 30, 30, 0x410, 0x44F, [](uint32_t) { return 4u; });
        auto* f = new CBaseBitmapFont();
        f->AddFont(descr, nullptr);
        f->SetStyle(2, 20.0f, 1.0f);
        return f;
    }();
    return *font;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t pos = 0;
    const int count = data[pos++] & 3;
    std::vector<std::string> texts;
    texts.reserve(3);
    std::vector<CLabelArg> args;
    for (int i = 0; i < count && pos + 9 <= size; ++i) {
        const int kind = data[pos++] & 3;
        uint64_t bits = 0;
        std::memcpy(&bits, data + pos, 8);
        pos += 8;
        if (kind == 0) {
            args.emplace_back(static_cast<long long>(bits));
        } else if (kind == 1) {
            args.emplace_back(static_cast<unsigned long long>(bits));
        } else if (kind == 2) {
            double value = 0;
            std::memcpy(&value, &bits, 8);
            args.emplace_back(value);
        } else {
            texts.push_back(std::string(bits % 700, 'x') + "\xD0\x96");
            args.emplace_back(texts.back());
        }
    }
    const std::string format(reinterpret_cast<const char*>(data + pos), size - pos);
    const LabelFormatResult result = FormatLabel(format, args);
    if (result.text.size() > kMaxLabelBytes)
        __builtin_trap();

    const int glyphs = Font().BuildString(400.0f, 300.0f, result.text.c_str());
    if (glyphs < 0 || glyphs > CBaseBitmapFont::kMaxGlyphs)
        __builtin_trap();
    for (int g = 0; g < glyphs; ++g) {
        const FLOAT_RECT& r = Font().GlyphScreenRect(g);
        if (!std::isfinite(r.left) || !std::isfinite(r.right) || !std::isfinite(r.top) || !std::isfinite(r.bottom))
            __builtin_trap();
    }
    return 0;
}
