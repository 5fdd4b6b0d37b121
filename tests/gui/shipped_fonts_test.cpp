// The shipped bitmap fonts in data/: every font draws every letter of the
// European names a player may type, and the letters the fonts held before
// those were added keep every texel (so all text the game drew looks as it
// did). The prints of those letters are in tests/fixtures/gui/glyph_prints.txt.
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/letter_or_digit.h"
#include "gui/language_keeper.h"
#include "platform/texture_loader.h"
#include "gui_rig.h"

namespace {

// A font's texture as alpha texels, row by row.
struct FontTexels {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> alpha;

    // 0 outside the texture, as a clamped read of an empty edge gives.
    uint8_t At(int64_t x, int64_t y) const
    {
        if (x < 0 || y < 0 || x >= int64_t(width) || y >= int64_t(height))
            return 0;
        return alpha[size_t(y) * width + size_t(x)];
    }
};

FontTexels ReadFontTexels(const CFontDescr& font)
{
    std::string name = font.texture;
    for (char& c : name)
        c = c == '\\' ? '/' : c;
    std::ifstream file(test_support::ShippedData(name), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    platform::CRecordingDevice device{platform::PresentParameters{}};
    platform::TexturePtr texture;
    platform::ImageInfo info;
    FontTexels texels;
    if (platform::CreateTextureFromFileInMemory(device, bytes, 1, 0, &texture, &info) != platform::RenderCode::Ok)
        return texels;
    platform::LockedRect locked;
    if (texture->LockRect(0, &locked, nullptr, platform::kLockReadOnly) != platform::RenderCode::Ok)
        return texels;
    texels.width = info.width;
    texels.height = info.height;
    for (uint32_t y = 0; y < info.height; ++y) {
        const uint8_t* row = locked.bits + size_t(y) * size_t(locked.pitch);
        for (uint32_t x = 0; x < info.width; ++x)
            texels.alpha.push_back(row[x * 4 + 3]); // A8R8G8B8: blue, green, red, alpha
    }
    texture->UnlockRect(0);
    return texels;
}

// What the game draws of a letter: its cell's size and its texels with the
// ring of texels around the cell that linear filtering reads, as FNV-1a.
std::string GlyphPrint(const CFontDescr& font, const FontTexels& texels, uint32_t code)
{
    for (int l = 0; l < font.line_count; ++l) {
        const CFontLine& line = font.lines[size_t(l)];
        for (uint32_t j = 0; j < line.letter_count; ++j) {
            if (line.codes[j] != code)
                continue;
            const int64_t left = line.pos_x[j], right = line.pos_x[j + 1];
            uint64_t hash = 14695981039346656037ull;
            for (int64_t y = int64_t(line.y_top) - 1; y <= int64_t(line.y_bottom); ++y) {
                for (int64_t x = left - 1; x <= right; ++x)
                    hash = (hash ^ texels.At(x, y)) * 1099511628211ull;
            }
            std::ostringstream print;
            print << right - left << ' ' << line.y_bottom - line.y_top << ' ' << std::hex << std::setw(16)
                  << std::setfill('0') << hash;
            return print.str();
        }
    }
    return "missing";
}

class ShippedFonts : public testing::Test {
protected:
    ShippedFonts() : _cwd(test_support::ShippedData("")) { gui_rig::UseDevice(); }

    test_support::ScopedWorkingDir _cwd;
};

} // namespace

TEST_F(ShippedFonts, LettersDrawnBeforeKeepEveryTexel)
{
    CLanguageKeeper keeper;
    keeper.SelectLanguage(0);
    std::ifstream prints(test_support::Fixture("gui/glyph_prints.txt"));
    ASSERT_TRUE(prints.is_open());
    std::vector<CFontDescr> fonts;
    std::vector<FontTexels> texels;
    int checked = 0;
    for (std::string row; std::getline(prints, row);) {
        if (row.empty() || row[0] == '#')
            continue;
        std::istringstream fields(row);
        unsigned font = 0;
        uint32_t code = 0;
        fields >> font >> code;
        std::string expected;
        std::getline(fields >> std::ws, expected);
        while (fonts.size() <= font) {
            fonts.push_back(keeper.GetFont(unsigned(fonts.size())));
            texels.push_back(ReadFontTexels(fonts.back()));
            ASSERT_GT(texels.back().width, 0u) << fonts.back().texture;
        }
        EXPECT_EQ(GlyphPrint(fonts[font], texels[font], code), expected)
            << "font " << font << ", U+" << std::hex << code;
        ++checked;
    }
    EXPECT_EQ(checked, 4 * 171);
}

// The name field takes a letter its font draws; the pilots' list and the
// hiscore tables draw names in their own fonts. Every font draws them all.
TEST_F(ShippedFonts, EveryFontDrawsEveryLetterOfEuropeanNames)
{
    struct Block {
        const char* what;
        char32_t first;
        char32_t last;
    };
    const Block blocks[] = {
        {"Latin-1", 0xC0, 0xFF},
        {"Latin Extended-A", 0x100, 0x17F},
        {"Cyrillic", 0x400, 0x45F},
        {"Ukrainian ghe with upturn", 0x490, 0x491},
        {"German capital sharp s", 0x1E9E, 0x1E9E},
    };
    for (unsigned language = 0; language < 2; ++language) {
        CLanguageKeeper keeper;
        keeper.SelectLanguage(language);
        CBitmapFont& font = *keeper.GetBitmapFont();
        ASSERT_EQ(font.GetFontCount(), 4);
        for (const Block& block : blocks) {
            int letters = 0;
            for (char32_t c = block.first; c <= block.last; ++c) {
                if (!IsLetterOrDigit(c))
                    continue;
                ++letters;
                for (int f = 0; f < font.GetFontCount(); ++f)
                    EXPECT_TRUE(font.HasGlyph(f, uint32_t(c))) << "font " << f << ": U+" << std::hex << uint32_t(c);
                for (const char* alias : {"UserName", "PlayerName"})
                    EXPECT_TRUE(keeper.LabelDrawsLetter(alias, c)) << alias << ": U+" << std::hex << uint32_t(c);
            }
            EXPECT_GT(letters, 0) << block.what;
        }
    }
}
