// Makes the bitmap fonts of the game from DejaVu TrueType fonts (Debian's
// fonts-dejavu-core): one texture per font, white letters whose alpha is the
// coverage, and the fonts file Settings/Fonts.xml that describes them for the
// language keeper. Each font covers printable ASCII, Latin-1, Latin
// Extended-A, the Cyrillic of Russian, Ukrainian, Belarusian, Serbian and
// Macedonian and the few typographic signs the labels use, rendered at the
// pixel height the labels draw it at, so letters are drawn close to their
// own size.
//
// Layout of a texture: rows ("lines") of letters, each row as high as the
// font's line (ascent plus descent) with two empty texel rows between rows, so
// linear filtering never mixes two rows. DejaVu's ascent holds its accented
// capitals (É, Ä, Ї reach it within a quarter of a texel); the tool refuses
// a letter whose row would cut ink at least half covered. A letter's cell is
// as wide as its advance and a glyph's ink is cut at its cell, except where
// ink the advance would cut is at least half covered (the caron of ď and ť
// and some ogoneks stand out to the right of their advance): such a cell
// grows to the right to hold its ink, so no letter loses a visible part.
// Fainter edges are cut, and so is ink left of the pen (the hook of J), as
// they always were. The fonts format has no gaps
// between the cells of a row (a letter ends where the next begins), so each
// pair of letters is kept apart by an empty spacer letter of code 0, a code
// that no text can hold: a letter drawn between two texel columns then blends
// with empty texels, never with its neighbour's ink. Output is the same byte
// for byte on every run.
//
// usage: make_fonts <data folder> [<folder holding the DejaVu .ttf files>]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <stb_truetype.h>

#include "gui/font_descr.h"

namespace fs = std::filesystem;

namespace {

struct FontRecipe {
    const char* file;    // TrueType file in the DejaVu folder
    const char* texture; // texture name, written with '\' as content paths are
    const char* output;  // texture path below the data folder
    const char* comment; // what the labels use the font for
    int pixels;          // line height in texels
    int width;           // texture width
};

// The order is the font_id of the labels files.
const FontRecipe kFonts[] = {
    {"DejaVuSans-Bold.ttf", "Textures\\Fonts\\sans_bold_24.png", "Textures/Fonts/sans_bold_24.png",
     "0: captions, buttons, list items and messages (heights 18-28)", 24, 512},
    {"DejaVuSans.ttf", "Textures\\Fonts\\sans_16.png", "Textures/Fonts/sans_16.png",
     "1: small print, hints and table cells (heights 12-18)", 16, 512},
    {"DejaVuSans-Bold.ttf", "Textures\\Fonts\\sans_bold_40.png", "Textures/Fonts/sans_bold_40.png",
     "2: titles and big announcements (heights 30-48)", 40, 1024},
    {"DejaVuSansMono-Bold.ttf", "Textures\\Fonts\\mono_bold_20.png", "Textures/Fonts/mono_bold_20.png",
     "3: counters of the heads-up display and score columns (heights 14-24)", 20, 512},
};

// The letters of every font. The first ones, up to the signs, were the whole
// repertoire once; later blocks follow them, so the earlier letters keep
// their places in the textures. A code already taken is not repeated.
std::vector<uint32_t> Repertoire()
{
    std::vector<uint32_t> codes;
    const auto add = [&codes](uint32_t first, uint32_t last) {
        for (uint32_t c = first; c <= last; ++c) {
            if (std::find(codes.begin(), codes.end(), c) == codes.end())
                codes.push_back(c);
        }
    };
    add(0x20, 0x7E);
    add(0x401, 0x401); // Io
    add(0x410, 0x44F);
    add(0x451, 0x451); // io
    for (uint32_t c : {0xA9u, 0xABu, 0xB0u, 0xBBu, 0xD7u, 0x2013u, 0x2014u, 0x2026u, 0x2116u, 0x2022u})
        add(c, c);
    add(0xA0, 0xFF);   // Latin-1 Supplement: the Western European letters and signs
    add(0x100, 0x17F); // Latin Extended-A: Central European, Baltic, Turkish, Maltese, Welsh
    add(0x400, 0x45F); // the Cyrillic letters of Ukrainian, Belarusian, Serbian, Macedonian
    add(0x490, 0x491); // Ukrainian ghe with upturn
    add(0x1E9E, 0x1E9E); // the capital of German sharp s
    return codes;
}

std::vector<unsigned char> ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The code of the empty letters between the others.
constexpr uint32_t kSpacer = 0;

struct Letter {
    uint32_t code;
    int x;
};

struct Row {
    int top;
    int bottom;
    std::vector<Letter> letters;
    int right;
};

class Atlas {
public:
    Atlas(int width, int height) : _width(width), _height(height), _alpha(size_t(width) * height, 0) {}

    // Puts the glyph's coverage into the cell, cutting what falls outside.
    void Blit(const unsigned char* bitmap, int w, int h, int x0, int y0, int cell_left, int cell_right,
              int cell_top, int cell_bottom)
    {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int tx = x0 + x;
                const int ty = y0 + y;
                if (tx < cell_left || tx >= cell_right || ty < cell_top || ty >= cell_bottom)
                    continue;
                unsigned char& texel = _alpha[size_t(ty) * _width + tx];
                texel = std::max(texel, bitmap[y * w + x]);
            }
        }
    }

    bool WritePng(const fs::path& path) const
    {
        // Grey and alpha: the loader makes the same white texels of them as
        // of red, green, blue and alpha, from half the bytes to inflate.
        std::vector<unsigned char> grey_alpha(size_t(_width) * _height * 2);
        for (size_t i = 0; i < _alpha.size(); ++i) {
            grey_alpha[i * 2 + 0] = 255;
            grey_alpha[i * 2 + 1] = _alpha[i];
        }
        fs::create_directories(path.parent_path());
        return stbi_write_png(path.string().c_str(), _width, _height, 2, grey_alpha.data(), _width * 2) != 0;
    }

private:
    int _width;
    int _height;
    std::vector<unsigned char> _alpha;
};

int NextPowerOfTwo(int value)
{
    int p = 1;
    while (p < value)
        p *= 2;
    return p;
}

// One letter rendered: its cell's width and its ink, placed from the pen
// and the baseline.
struct Glyph {
    uint32_t code = 0;
    int width = 1;
    std::vector<unsigned char> ink;
    int w = 0;
    int h = 0;
    int xoff = 0;
    int yoff = 0;
};

// Ink at least this covered is never cut at the right of a cell.
constexpr unsigned char kVisibleInk = 128;

Glyph RenderGlyph(const stbtt_fontinfo& info, float scale, uint32_t code)
{
    Glyph glyph;
    glyph.code = code;
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, int(code), &advance, &lsb);
    glyph.width = std::max(1, int(std::lround(advance * scale)));
    unsigned char* bitmap =
        stbtt_GetCodepointBitmap(&info, scale, scale, int(code), &glyph.w, &glyph.h, &glyph.xoff, &glyph.yoff);
    if (bitmap == nullptr)
        return glyph;
    glyph.ink.assign(bitmap, bitmap + size_t(glyph.w) * size_t(glyph.h));
    stbtt_FreeBitmap(bitmap, nullptr);
    // The rightmost column of ink past the advance that is at least half
    // covered; the cell then holds the glyph's ink up to its right edge.
    for (int x = glyph.w - 1; x >= 0 && glyph.xoff + x >= glyph.width; --x) {
        for (int y = 0; y < glyph.h; ++y) {
            if (glyph.ink[size_t(y) * size_t(glyph.w) + size_t(x)] >= kVisibleInk) {
                glyph.width = glyph.xoff + glyph.w;
                return glyph;
            }
        }
    }
    return glyph;
}

// Whether ink at least half covered falls above or below the row, where the
// cell cuts it (an accent above a capital reaching past the ascent).
bool CutsVisibleInk(const Glyph& glyph, int baseline, int row_height)
{
    for (int y = 0; y < glyph.h; ++y) {
        const int row_y = baseline + glyph.yoff + y;
        if (row_y >= 0 && row_y < row_height)
            continue;
        for (int x = 0; x < glyph.w; ++x) {
            if (glyph.ink[size_t(y) * size_t(glyph.w) + size_t(x)] >= kVisibleInk)
                return true;
        }
    }
    return false;
}

// Renders one font; appends its Font element to the fonts file.
bool MakeFont(const FontRecipe& recipe, const fs::path& ttf_folder, const fs::path& data, std::ostringstream& xml)
{
    const std::vector<unsigned char> ttf = ReadAll(ttf_folder / recipe.file);
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::cerr << "cannot read font " << (ttf_folder / recipe.file) << "\n";
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, float(recipe.pixels));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const int baseline = int(std::lround(ascent * scale));

    std::vector<Glyph> glyphs;
    for (const uint32_t code : Repertoire()) {
        glyphs.push_back(RenderGlyph(info, scale, code));
        if (CutsVisibleInk(glyphs.back(), baseline, recipe.pixels)) {
            std::cerr << recipe.output << ": U+" << std::hex << code << std::dec
                      << " has ink above or below the line that would be cut\n";
            return false;
        }
    }

    // Rows first, then the texture height they need.
    std::vector<Row> rows;
    const int row_pitch = recipe.pixels + 2;
    constexpr int kSpacerWidth = 2;
    int pen = 0;
    for (const Glyph& glyph : glyphs) {
        if (rows.empty() || pen + kSpacerWidth + glyph.width > recipe.width || rows.back().letters.size() >= 252) {
            const int top = int(rows.size()) * row_pitch + 1;
            rows.push_back(Row{top, top + recipe.pixels, {}, 0});
            pen = 0;
        }
        if (!rows.back().letters.empty()) {
            rows.back().letters.push_back(Letter{kSpacer, pen});
            pen += kSpacerWidth;
        }
        rows.back().letters.push_back(Letter{glyph.code, pen});
        pen += glyph.width;
        rows.back().right = pen;
    }
    // The game reads at most kMaxLines rows, and OpenGL 3.3 promises
    // textures of 1024 texels a side, no more.
    const int height = NextPowerOfTwo(int(rows.size()) * row_pitch);
    if (rows.size() > size_t(CFontDescr::kMaxLines) || height > 1024 || recipe.width > 1024) {
        std::cerr << recipe.output << " needs " << rows.size() << " rows of " << recipe.width << " by " << height
                  << " texels: more than the game can load\n";
        return false;
    }
    Atlas atlas(recipe.width, height);

    size_t next = 0;
    for (const Row& row : rows) {
        for (size_t j = 0; j < row.letters.size(); ++j) {
            const Letter& letter = row.letters[j];
            if (letter.code == kSpacer)
                continue;
            const Glyph& glyph = glyphs[next++];
            const int cell_right = j + 1 < row.letters.size() ? row.letters[j + 1].x : row.right;
            if (!glyph.ink.empty())
                atlas.Blit(glyph.ink.data(), glyph.w, glyph.h, letter.x + glyph.xoff, row.top + baseline + glyph.yoff,
                           letter.x, cell_right, row.top, row.bottom);
        }
    }
    if (!atlas.WritePng(data / recipe.output)) {
        std::cerr << "cannot write " << (data / recipe.output) << "\n";
        return false;
    }
    std::cout << (data / recipe.output).string() << "\n";

    xml << "  <!-- font " << recipe.comment << "; " << recipe.file << " at " << recipe.pixels << " px -->\n";
    xml << "  <Font texture=\"" << recipe.texture << "\">\n";
    for (const Row& row : rows) {
        xml << "    <Line y_top=\"" << row.top << "\" y_bottom=\"" << row.bottom << "\" x_right=\"" << row.right
            << "\">\n";
        for (const Letter& letter : row.letters)
            xml << "      <Letter ascii=\"" << letter.code << "\" pos_x=\"" << letter.x << "\"/>\n";
        xml << "    </Line>\n";
    }
    xml << "  </Font>\n";
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: make_fonts <data folder> [<DejaVu font folder>]\n";
        return 2;
    }
    const fs::path data = argv[1];
    const fs::path ttf_folder = argc == 3 ? fs::path(argv[2]) : fs::path("/usr/share/fonts/truetype/dejavu");

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Made by tools/make_fonts from the DejaVu fonts; do not edit by hand.\n"
           "     Each Font is one texture; a label's font_id is the Font's index in this file.\n"
           "     A Line is a row of letters from y_top to y_bottom; letter j spans pos_x of j\n"
           "     to pos_x of j + 1 (x_right after the last); ascii is the letter's code point.\n"
           "     Letters of code 0 are empty spacers that keep the others apart. -->\n"
           "<Fonts>\n";
    for (const FontRecipe& recipe : kFonts) {
        if (!MakeFont(recipe, ttf_folder, data, xml))
            return 1;
    }
    xml << "</Fonts>\n";

    const fs::path fonts_file = data / "Settings" / "Fonts.xml";
    std::ofstream file(fonts_file, std::ios::binary | std::ios::trunc);
    file << xml.str();
    if (!file) {
        std::cerr << "cannot write " << fonts_file << "\n";
        return 1;
    }
    std::cout << fonts_file.string() << "\n";
    return 0;
}
