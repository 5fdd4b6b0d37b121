// Fitting a text that has no spaces to break at, such as a folder's path,
// into a box of a few lines on a panel, or a name into the one line its label
// has: the caller measures (in the look the text is drawn in), this decides
// where the lines break and what is left out.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The width in pixels of a line as it would be drawn.
using TextMeasure = std::function<int(const std::string&)>;

// The text in at most max_lines lines, none wider than max_width. A line
// breaks after its last '/' when that leaves it at least half full, else
// after the last letter that fits. A text that still needs more lines loses
// letters from its middle, the ellipsis standing in their place, as few as
// make it fit, so that both ends stay. Letters are whole code points, read
// from the UTF-8 as the fonts read it (a letter a font lacks is its '?'); a
// line holds at most as many as the fonts lay out. No line when not even the
// ellipsis fits.
std::vector<std::string> FitTextInLines(std::string_view text, int max_width, int max_lines,
                                        std::string_view ellipsis, const TextMeasure& width);

// Which end of a cut text stays: the head for a name shown, the tail for a
// name being typed, whose last letter and caret must show.
enum class KeptEnd { Head, Tail };

// The text whole when width(text) is at most max_width; else its longest
// start (or end) of whole letters that fits with the ellipsis after (before)
// it. "" when not even the ellipsis alone fits. Letters are read as in
// FitTextInLines.
std::string FitTextInWidth(std::string_view text, int max_width, std::string_view ellipsis,
                           const TextMeasure& width, KeptEnd kept = KeptEnd::Head);
