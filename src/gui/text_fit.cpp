// Line breaking and shortening of texts without spaces; see text_fit.h.
#include "gui/text_fit.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "engine/unicode_string.h"
#include "gui/base_bitmap_font.h"

namespace {

std::u32string CodesOf(std::string_view text)
{
    std::u32string codes;
    Utf8ToUtf32(text.begin(), text.end(), std::back_inserter(codes), U'?');
    return codes;
}

std::string Utf8Of(std::u32string_view codes)
{
    std::string text;
    Utf32ToUtf8(codes.begin(), codes.end(), std::back_inserter(text), uint8_t('?'));
    return text;
}

// The lines, or none when the text needs more than max_lines or a letter is
// wider than a line.
std::optional<std::vector<std::string>> Break(std::u32string_view codes, int max_width, int max_lines,
                                              const TextMeasure& width)
{
    std::vector<std::string> lines;
    while (!codes.empty()) {
        if (int(lines.size()) == max_lines)
            return std::nullopt;
        // The longest start that fits; a longer start is never narrower.
        size_t fits = 0;
        size_t beyond = std::min(codes.size(), size_t(CBaseBitmapFont::kMaxGlyphs)) + 1;
        while (fits + 1 < beyond) {
            const size_t middle = fits + (beyond - fits) / 2;
            if (width(Utf8Of(codes.substr(0, middle))) <= max_width)
                fits = middle;
            else
                beyond = middle;
        }
        if (fits == 0)
            return std::nullopt;
        size_t take = fits;
        if (take < codes.size()) {
            const size_t slash = codes.substr(0, take).find_last_of(U'/');
            if (slash != std::u32string_view::npos && (slash + 1) * 2 >= take)
                take = slash + 1;
        }
        lines.push_back(Utf8Of(codes.substr(0, take)));
        codes.remove_prefix(take);
    }
    return lines;
}

} // namespace

std::vector<std::string> FitTextInLines(std::string_view text, int max_width, int max_lines,
                                        std::string_view ellipsis, const TextMeasure& width)
{
    if (max_width <= 0 || max_lines <= 0)
        return {};
    const std::u32string codes = CodesOf(text);
    if (auto lines = Break(codes, max_width, max_lines, width))
        return *lines;

    const std::u32string mark = CodesOf(ellipsis);
    // The text without `cut` letters of its middle; the head keeps the odd one.
    const auto shortened = [&](size_t cut) {
        const size_t kept = codes.size() - cut;
        const size_t head = (kept + 1) / 2;
        return Break(codes.substr(0, head) + mark + codes.substr(codes.size() - (kept - head)), max_width,
                     max_lines, width);
    };
    // Fewer letters mostly fit better, though a break at a '/' can make one
    // more letter need one line less: the search keeps a cut that fits.
    size_t fits = codes.size();
    if (!shortened(fits))
        return {};
    size_t too_few = 0;
    while (too_few + 1 < fits) {
        const size_t middle = too_few + (fits - too_few) / 2;
        if (shortened(middle))
            fits = middle;
        else
            too_few = middle;
    }
    return *shortened(fits);
}

std::string FitTextInWidth(std::string_view text, int max_width, std::string_view ellipsis,
                           const TextMeasure& width, KeptEnd kept)
{
    const std::string whole(text);
    if (width(whole) <= max_width)
        return whole;
    const std::u32string codes = CodesOf(text);
    const std::string mark(ellipsis);
    const auto cut = [&](size_t count) {
        const std::u32string_view all(codes);
        return kept == KeptEnd::Head ? Utf8Of(all.substr(0, count)) + mark
                                     : mark + Utf8Of(all.substr(all.size() - count));
    };
    if (width(mark) > max_width)
        return {};
    // A longer part is never narrower: the longest that fits is searched.
    size_t fits = 0;
    size_t beyond = codes.size();
    while (fits + 1 < beyond) {
        const size_t middle = fits + (beyond - fits) / 2;
        if (width(cut(middle)) <= max_width)
            fits = middle;
        else
            beyond = middle;
    }
    return cut(fits);
}
