// Makes the bitmap fonts of the game from DejaVu TrueType fonts (Debian's
// fonts-dejavu-core): one texture per font, white letters whose alpha is the
// coverage, and the fonts file Settings/Fonts.xml that describes them for the
// language keeper. Each font covers printable ASCII, Cyrillic and the few
// typographic signs the labels use, rendered at the pixel height the labels
// draw it at, so letters are drawn close to their own size.
//
// Layout of a texture: rows ("lines") of letters, each row as high as the
// font's line (ascent plus descent) with two empty texel rows between rows, so
// linear filtering never mixes two rows. A letter's cell is as wide as its
// advance and a glyph's ink is cut at its cell. The fonts format has no gaps
// between the cells of a row (a letter ends where the next begins), so each
// pair of letters is kept apart by an empty spacer letter of code 0, a code
// that no text can hold: a letter drawn between two texel columns then blends
// with empty texels, never with its neighbour's ink. Output is the same byte
// for byte on every run.
//
// usage: make_fonts <data folder> [<folder holding the DejaVu .ttf files>]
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

std::vector<uint32_t> Repertoire()
{
    std::vector<uint32_t> codes;
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
        codes.push_back(c);
    codes.push_back(0x401); // Io
    for (uint32_t c = 0x410; c <= 0x44F; ++c)
        codes.push_back(c);
    codes.push_back(0x451); // io
    for (uint32_t c : {0xA9u, 0xABu, 0xB0u, 0xBBu, 0xD7u, 0x2013u, 0x2014u, 0x2026u, 0x2116u, 0x2022u})
        codes.push_back(c);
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
        std::vector<unsigned char> rgba(size_t(_width) * _height * 4);
        for (size_t i = 0; i < _alpha.size(); ++i) {
            rgba[i * 4 + 0] = 255;
            rgba[i * 4 + 1] = 255;
            rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = _alpha[i];
        }
        fs::create_directories(path.parent_path());
        return stbi_write_png(path.string().c_str(), _width, _height, 4, rgba.data(), _width * 4) != 0;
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

    // Rows first, then the texture height they need.
    std::vector<Row> rows;
    const int row_pitch = recipe.pixels + 2;
    constexpr int kSpacerWidth = 2;
    int pen = 0;
    for (const uint32_t code : Repertoire()) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, int(code), &advance, &lsb);
        const int width = std::max(1, int(std::lround(advance * scale)));
        if (rows.empty() || pen + kSpacerWidth + width > recipe.width || rows.back().letters.size() >= 252) {
            const int top = int(rows.size()) * row_pitch + 1;
            rows.push_back(Row{top, top + recipe.pixels, {}, 0});
            pen = 0;
        }
        if (!rows.back().letters.empty()) {
            rows.back().letters.push_back(Letter{kSpacer, pen});
            pen += kSpacerWidth;
        }
        rows.back().letters.push_back(Letter{code, pen});
        pen += width;
        rows.back().right = pen;
    }
    Atlas atlas(recipe.width, NextPowerOfTwo(int(rows.size()) * row_pitch));

    for (const Row& row : rows) {
        for (size_t j = 0; j < row.letters.size(); ++j) {
            const Letter& letter = row.letters[j];
            if (letter.code == kSpacer)
                continue;
            const int cell_right = j + 1 < row.letters.size() ? row.letters[j + 1].x : row.right;
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&info, int(letter.code), &advance, &lsb);
            int w = 0, h = 0, xoff = 0, yoff = 0;
            unsigned char* bitmap =
                stbtt_GetCodepointBitmap(&info, scale, scale, int(letter.code), &w, &h, &xoff, &yoff);
            if (bitmap != nullptr) {
                atlas.Blit(bitmap, w, h, letter.x + xoff, row.top + baseline + yoff, letter.x, cell_right, row.top,
                           row.bottom);
                stbtt_FreeBitmap(bitmap, nullptr);
            }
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
