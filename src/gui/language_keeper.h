// Languages and labels. No text a player sees is written in the code: every
// caption, message and counter is a label of the selected language, found by
// its alias in that language's labels file, with its own look (font, height,
// colour, spacing, alignment, shadow). The keeper reads Settings/Languages.xml,
// loads the selected language's fonts file into one CBitmapFont and its labels
// into a map, and prints labels by alias: drawn at once (PrintLabel) or copied
// into a static text (PrintLabelTo). A label's text is a printf format, "|"
// separates its lines; arguments are checked against it (label_format.h).
//
// Files (all UTF-8, read through the XML wrapper; a missing one ends the
// program with the wrapper's message, and so does a language that names no
// fonts or labels file, or whose file holds no font or no label: every text
// would be drawn without one):
//   Settings/Languages.xml  <Languages><Language name="English" primary_id="9"
//       fonts_file="Fonts.xml" labels_file="Labels_en.xml"/>...</Languages>
//       primary_id is the primary part (low 10 bits) of a Windows language id.
//   fonts file  <Fonts><Font texture="..."><Line y_top="0" y_bottom="30"
//       x_right="..."><Letter ascii="65" pos_x="0"/>...</Line></Font></Fonts>
//       A Letter's code is `ascii` (a code point) or, without it, the first
//       byte of `char`, taken as a signed byte.
//   labels file <labels><label alias="..." font_id="0" height="20"
//       align="CENTER" spacing="1" color="FFFFFFFF" shadow="1"
//       shadow_color="645B5B5B" shadow_offset="1 1" outline="0">text</label>
//       </labels>
//       With shadow on, outline="n" also rings every letter n pixels wide in
//       the shadow colour, under all letters of the text: a text over a
//       changing picture (the playfield) reads over bright and dark alike.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/game_math.h"
#include "gui/bitmap_font.h"
#include "gui/label_format.h"
#include "gui/text_fit.h"

class CXMLFile;
class CXMLNode;
class CStaticText;

class CLanguageKeeper {
public:
    // Longest label text in bytes; a longer one is cut with a warning.
    static constexpr size_t kMaxLabelText = 512;
    static constexpr int kNotSet = -999;

    struct LanguageDesc {
        std::string fonts_file;
        std::string labels_file;
        std::string name;
        int primary_id = 0;
    };

    struct TextDescEx {
        std::string alias;
        std::string text;
        int font_id = 0;
        float height = 0.0f;
        int align = 0;
        int spacing = 0;
        uint32_t color = 0xFFFFFFFFu;
        bool shadow = false;
        uint32_t shadow_color = 0x645B5B5Bu;
        CVector shadow_offset{1.0f, 1.0f};
        int outline = 0; // pixels
        // Lines of the last formatted text; 0 until first printed. Decides
        // whether the label is split at "|" (see BuildLabel).
        int line_count = 0;

        TextDescEx() = default;
        TextDescEx(const TextDescEx&) = default;
        // Copies the look and text; the line count stays the target's own.
        TextDescEx& operator=(const TextDescEx& other);
    };

    CLanguageKeeper() = default;
    CLanguageKeeper(const CLanguageKeeper&) = delete;
    CLanguageKeeper& operator=(const CLanguageKeeper&) = delete;

    // The two files a language needs.
    enum class FileKind { Fonts, Labels };

    // Reads the languages file (again).
    void LoadLanguages();
    // The entries of a languages file, in file order. A file name that would
    // leave the content folder is logged and read as none.
    static std::vector<LanguageDesc> ReadLanguages(const CXMLFile& file);
    // The file of the kind the language names, as the keeper reads it
    // ("Settings\" + its name); "" when the language names none.
    static std::string FileOf(const LanguageDesc& language, FileKind kind);
    // "" when the entry names a file of the kind, else why it cannot be
    // used: "Error: the language '<name>' of 'Settings/Languages.xml' names
    // no fonts_file".
    static std::string MissingFile(const LanguageDesc& language, FileKind kind);
    // "" when the read file holds at least one font (one label) of the kind,
    // else why it cannot serve: "Error: the fonts file '<path>' holds no
    // font".
    static std::string EmptyFile(const CXMLFile& file, const std::string& path, FileKind kind);
    unsigned GetLanguageCount() const { return unsigned(_languages.size()); }
    // "" (with a failed check) for an index that does not exist.
    std::string GetLanguageName(unsigned lang_index) const;
    // The first language serving the primary language id, -1 when none does;
    // reads the languages file first when the list is empty.
    int FindLanguage(int primary_id);
    // Loads the language's fonts and labels; an index out of range is logged
    // and language 0 is loaded. Static texts keep their old glyphs until
    // their owners print again (see CEngineCore::InvalidateStaticTexts).
    void SelectLanguage(unsigned index);
    // The index of the language in effect (after a fallback, language 0);
    // -1 before any language was loaded.
    int GetSelectedLanguage() const { return _selected; }

    void LoadFonts(const std::string& path);
    CFontDescr LoadFontDesc(const CXMLNode& font);
    void LoadLabels(const std::string& path);
    TextDescEx LoadLabelDesc(const CXMLNode& label);

    // A copy of the label; an empty record (logged) when there is none.
    TextDescEx GetLabel(const std::string& alias);
    bool HasLabel(const std::string& alias) const { return _labels.count(alias) != 0; }
    // Whether the label's font draws the letter as itself rather than as the
    // "?" of a letter it lacks; false when no language is loaded or the
    // alias is missing (nothing is logged: an edit field asks per key).
    bool LabelDrawsLetter(const std::string& alias, char32_t letter) const;
    // A copy of the font description; font 0 (logged) for an index out of range.
    CFontDescr GetFont(unsigned index);

    void EnableStyleOverride(bool enable) { _override_enabled = enable; }
    // Alpha, RGB and height of the record become the overrides.
    void SetStyleOverride(const TextDescEx& style);
    void SetStyleOverrideByAlias(const std::string& alias);
    void SetColorOverride(int rgb) { _color_override = rgb; }

    // Lays the label out into the font's batch without drawing it; false when
    // no language is loaded or the alias is missing (logged). Lines follow
    // each other at 1.01 times the height. Kept on purpose: a label whose
    // first printing gives one line is never split again, so a "|" that a
    // later argument brings in is drawn as a letter.
    bool BuildLabel(float x, float y, const std::string& alias, std::span<const CLabelArg> args);

    // Prints the label now. Arguments: integers, floating point and text, each
    // matched to the label's conversions in order.
    template <typename... Args>
    bool PrintLabel(float x, float y, const std::string& alias, const Args&... args)
    {
        const std::array<CLabelArg, sizeof...(Args)> list{CLabelArg(args)...};
        return PrintLabelArgs(x, y, alias, list);
    }
    // Prints the label into the static text, which its owner draws later; a
    // missing alias leaves the text as it was.
    template <typename... Args>
    void PrintLabelTo(CStaticText& text, float x, float y, const std::string& alias, const Args&... args)
    {
        const std::array<CLabelArg, sizeof...(Args)> list{CLabelArg(args)...};
        PrintLabelToArgs(text, x, y, alias, list);
    }
    // Text from outside the labels (a folder's path), which may hold "|" and
    // "%", in the look of a label whose own text is not used: each line laid
    // out as it is, the lines placed as BuildLabel places them. Letters the
    // font lacks are drawn as its "?". A missing alias (logged) prints nothing
    // and measures 0.
    int MeasureText(const std::string& alias, const std::string& text);
    void PrintLinesTo(CStaticText& text, float x, float y, const std::string& alias,
                      std::span<const std::string> lines);
    // The text cut at its end (FitTextInWidth) so that the label printed
    // with it as its one argument is at most max_width pixels wide: a
    // player's name in the room its label has. The ellipsis is "…" when
    // the label's font has it, else "...". The text whole when max_width is
    // 0 or less (no room given) or the alias is missing (logged).
    std::string FitArgument(const std::string& alias, const std::string& text, int max_width,
                            KeptEnd kept = KeptEnd::Head);
    bool PrintLabelArgs(float x, float y, const std::string& alias, std::span<const CLabelArg> args);
    void PrintLabelToArgs(CStaticText& text, float x, float y, const std::string& alias,
                          std::span<const CLabelArg> args);

    // The font of the selected language (null before the first selection).
    CBitmapFont* GetBitmapFont() { return _font.get(); }

private:
    // Sets the font to the label's look; null when no language is loaded or
    // the alias is missing (both logged). `height` is the height in effect.
    TextDescEx* UseLook(const std::string& alias, float& height);
    // Lays the lines out into the font's batch, one under the other.
    void AddLines(float x, float y, float height, std::span<const std::string> lines);

    float _z = 0.0f;
    std::vector<CFontDescr> _font_descs;
    std::unique_ptr<CBitmapFont> _font;
    std::vector<LanguageDesc> _languages;
    int _selected = -1;
    std::map<std::string, TextDescEx> _labels;
    int _alpha_override = kNotSet;
    int _color_override = kNotSet;
    float _height_override = float(kNotSet);
    bool _override_enabled = false;
    std::vector<std::string> _lines;
    // Labels whose conversions did not find their arguments, reported once
    // per language.
    std::set<std::string> _reported_formats;
};

// The keeper, created on first use.
CLanguageKeeper* GetLanguageKeeper();
// Ends the keeper; the next GetLanguageKeeper() makes a fresh one that reads
// the languages file again (tests start each case from a fresh keeper).
void ResetLanguageKeeper();
