// Reading languages, fonts and labels, and printing labels by alias.
#include "gui/language_keeper.h"

#include <algorithm>
#include <exception>

#include "engine/base_graphics.h"
#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gui/control_kinds.h"
#include "gui/static_text.h"
#include "gui/text_fit.h"
#include "platform/escaped_text.h"

namespace {

// Folder put before each fonts and labels file name by FileOf, and the folder of the languages
// file itself; the separator is a backslash.
const std::string kSettingsFolder = "Settings\\";
const std::string kLanguagesFile = kSettingsFolder + "Languages.xml";
// Upper limit of a Letter's `ascii` attribute: the largest Unicode code point.
constexpr int kMaxCodePoint = 0x10FFFF;

// A language that cannot be shown ends the program as a missing file does:
// every text would be drawn without a font or a label.
[[noreturn]] void RefuseContent(const std::string& reason)
{
    GetLog().Print(LOG_ERROR, "%s", reason.c_str());
    throw CContentError(reason);
}

// Cuts a UTF-8 text to at most max_bytes bytes without splitting a letter.
std::string CutUtf8(const std::string& text, size_t max_bytes)
{
    // Utf8PrefixLength gives the length and substr keeps that many bytes. For example, "aé" is the
    // bytes 61 C3 A9; cut to 2 bytes it gives "a", because byte 2 would end inside the é.
    return text.substr(0, Utf8PrefixLength(text, max_bytes));
}

} // namespace

// Lists every field except line_count, so assignment keeps the target's count while the defaulted
// copy constructor copies it. A field added to TextDescEx is not assigned until it is also listed
// here.
CLanguageKeeper::TextDescEx& CLanguageKeeper::TextDescEx::operator=(const TextDescEx& other)
{
    alias = other.alias;
    text = other.text;
    font_id = other.font_id;
    height = other.height;
    align = other.align;
    spacing = other.spacing;
    color = other.color;
    shadow = other.shadow;
    shadow_color = other.shadow_color;
    shadow_offset = other.shadow_offset;
    outline = other.outline;
    return *this;
}

namespace {

std::unique_ptr<CLanguageKeeper>& KeeperSlot()
{
    // Function-local static holding the one keeper that GetLanguageKeeper and ResetLanguageKeeper
    // share.
    static std::unique_ptr<CLanguageKeeper> keeper;
    return keeper;
}

} // namespace

CLanguageKeeper* GetLanguageKeeper()
{
    std::unique_ptr<CLanguageKeeper>& keeper = KeeperSlot();
    // A keeper made here, including the first one after ResetLanguageKeeper, starts with no
    // languages and _selected at -1.
    if (!keeper)
        keeper = std::make_unique<CLanguageKeeper>();
    return keeper.get();
}

void ResetLanguageKeeper()
{
    // Destroys the keeper, so any pointer returned by an earlier GetLanguageKeeper, such as a
    // button's _keeper, now points to a destroyed object.
    KeeperSlot().reset();
}

void CLanguageKeeper::LoadLanguages()
{
    // Replaces the whole list, so indices from before a reload refer to the new file's order.
    _languages = ReadLanguages(CXMLFile(kLanguagesFile));
}

std::vector<CLanguageKeeper::LanguageDesc> CLanguageKeeper::ReadLanguages(const CXMLFile& file)
{
    std::vector<LanguageDesc> languages;
    const CXMLNodeList nodes = file.SelectNodes("//Languages/Language", GUI::kMaxKindItems);
    for (int i = 0; i < nodes.GetCount(); ++i) {
        const CXMLNode node = nodes[i];
        LanguageDesc language;
        // An empty name read here makes FileOf return "". MissingFile then refuses the language
        // only when it is selected, not while the file is read.
        node.ReadContentName("fonts_file", language.fonts_file);
        node.ReadContentName("labels_file", language.labels_file);
        language.name = node.GetAttribute("name", "");
        // A system language number: ten bits.
        language.primary_id = node.GetAttributeInt("primary_id", 0, 0, 1023);
        languages.push_back(language);
    }
    return languages;
}

std::string CLanguageKeeper::FileOf(const LanguageDesc& language, FileKind kind)
{
    const std::string& name = kind == FileKind::Fonts ? language.fonts_file : language.labels_file;
    // For example, "Fonts.xml" becomes "Settings\Fonts.xml". An empty name stays "", which tells
    // MissingFile that no file is named.
    return name.empty() ? std::string() : kSettingsFolder + name;
}

std::string CLanguageKeeper::MissingFile(const LanguageDesc& language, FileKind kind)
{
    // Any non-empty result of FileOf makes the entry usable for that kind.
    if (!FileOf(language, kind).empty())
        return "";
    return "Error: the language " + platform::QuotedName(language.name) + " of 'Settings/Languages.xml' names no " +
           (kind == FileKind::Fonts ? "fonts_file" : "labels_file");
}

std::string CLanguageKeeper::EmptyFile(const CXMLFile& file, const std::string& path, FileKind kind)
{
    const bool fonts = kind == FileKind::Fonts;
    // Uses the same paths that LoadFonts and LoadLabels select, so a file passes exactly when
    // those loops would read at least one node.
    if (file.SelectNodes(fonts ? "//Fonts/Font" : "//labels/label").GetCount() > 0)
        return "";
    const std::string shown = ShownContentName(path);
    return fonts ? "Error: the fonts file '" + shown + "' holds no font"
                 : "Error: the labels file '" + shown + "' holds no label";
}

std::string CLanguageKeeper::GetLanguageName(unsigned lang_index) const
{
    // An index at or past the count fails the check and gives "" without touching the list.
    if (!LOG_ASSERT(lang_index < GetLanguageCount()))
        return "";
    return _languages[lang_index].name;
}

int CLanguageKeeper::FindLanguage(int primary_id)
{
    // A languages file with no entries leaves the list empty, so it is read again on every call.
    if (_languages.empty())
        LoadLanguages();
    // Linear search in file order; of two entries with the same primary_id, only the first is ever
    // found.
    for (size_t i = 0; i < _languages.size(); ++i) {
        if (_languages[i].primary_id == primary_id)
            return int(i);
    }
    return -1;
}

void CLanguageKeeper::SelectLanguage(unsigned index)
{
    if (_languages.empty())
        LoadLanguages();
    // Still empty after reading: the fonts, labels and _selected of the previous selection stay in
    // effect.
    if (_languages.empty()) {
        GetLog().Print(LOG_ERROR, "Error: No languages in %s!", platform::QuotedName(kLanguagesFile).c_str());
        return;
    }
    // Falls back to entry 0, which _selected then records, so GetSelectedLanguage shows the
    // fallback rather than the request.
    if (index >= _languages.size()) {
        GetLog().Print(LOG_ERROR, "Error: Incorrect language #%d selected!", int(index));
        index = 0;
    }
    const LanguageDesc language = _languages[index];
    // Both kinds are checked before anything is loaded. A language lacking its labels file
    // therefore throws while the old fonts are still in place.
    for (const FileKind kind : {FileKind::Fonts, FileKind::Labels}) {
        const std::string missing = MissingFile(language, kind);
        if (!missing.empty())
            RefuseContent(missing);
    }
    LoadFonts(FileOf(language, FileKind::Fonts));
    LoadLabels(FileOf(language, FileKind::Labels));
    // Set only after both loads return. If LoadLabels throws, the new fonts are already installed
    // while _selected keeps the old index.
    _selected = int(index);
}

void CLanguageKeeper::LoadFonts(const std::string& path)
{
    CXMLFile file(path);
    const std::string empty = EmptyFile(file, path, FileKind::Fonts);
    // Checked before _font_descs is cleared, so a file with no font throws with the previous
    // descriptions still held.
    if (!empty.empty())
        RefuseContent(empty);
    const CXMLNodeList nodes = file.SelectNodes("//Fonts/Font", GUI::kMaxKindItems);
    _font_descs.clear();
    for (int i = 0; i < nodes.GetCount(); ++i)
        _font_descs.push_back(LoadFontDesc(nodes[i]));

    // Every load makes a fresh font container and adds all descriptions to it again.
    _font = std::make_unique<CBitmapFont>();
    _font->ResetStyle();
    for (const CFontDescr& font : _font_descs) {
        // The first refusal ends adding. The descriptions are then cut to MAX_FONTS_IN_CONTAINER
        // entries, so 300 fonts against a limit of 256 keep the first 256.
        if (_font->AddFont(font, nullptr) != S_OK) {
            GetLog().Print(LOG_ERROR, "Error: Too many fonts in '%s'! Only %d are used.",
                           ShownContentName(path).c_str(), CBaseBitmapFont::MAX_FONTS_IN_CONTAINER);
            _font_descs.resize(CBaseBitmapFont::MAX_FONTS_IN_CONTAINER);
            break;
        }
    }
}

CFontDescr CLanguageKeeper::LoadFontDesc(const CXMLNode& font)
{
    CFontDescr desc;
    font.ReadContentName("texture", desc.texture);
    const CXMLNodeList lines = font.SelectNodes("Line", CFontDescr::kMaxLines);
    const int line_count = lines.GetCount();
    desc.line_count = line_count;
    for (int i = 0; i < line_count; ++i) {
        const CXMLNode line = lines[i];
        CFontLine& row = desc.lines[i];
        // Vertical bounds of the line in texels, each kept between 0 and kMaxTexel.
        row.y_top = uint32_t(line.GetAttributeInt("y_top", 0, 0, kMaxTexel));
        row.y_bottom = uint32_t(line.GetAttributeInt("y_bottom", 0, 0, kMaxTexel));
        // A line with no height is only logged; it stays in the description.
        if (row.y_bottom <= row.y_top)
            GetLog().Print(LOG_ERROR, "Error: Line %d of font %s has no height!", i,
                           platform::QuotedName(desc.texture).c_str());
        const CXMLNodeList letters = line.SelectNodes("Letter", int(CFontLine::kMaxLetters));
        const int letter_count = letters.GetCount();
        for (int j = 0; j < letter_count; ++j) {
            const CXMLNode letter = letters[j];
            int code = 0;
            // A non-empty `ascii` attribute wins over `char`.
            if (!letter.GetAttribute("ascii", "").empty()) {
                code = letter.GetAttributeInt("ascii", 0, 0, kMaxCodePoint);
            } else {
                // Without `char` the default " " gives 32. An empty `char` gives 0. A first byte
                // above 0x7F is negative as a signed byte: the lead byte 0xC3 of "é" gives -61,
                // stored as 4294967235.
                const std::string text = letter.GetAttribute("char", " ");
                code = text.empty() ? 0 : int(static_cast<signed char>(text[0]));
            }
            row.codes[j] = uint32_t(code);
            row.pos_x[j] = uint32_t(letter.GetAttributeInt("pos_x", 0, 0, kMaxTexel));
        }
        row.letter_count = uint32_t(letter_count);
        // pos_x holds letter_count + 1 used entries; the last one is the line's x_right, after the
        // last letter's own pos_x.
        row.pos_x[letter_count] = uint32_t(line.GetAttributeInt("x_right", 0, 0, kMaxTexel));
    }
    return desc;
}

void CLanguageKeeper::LoadLabels(const std::string& path)
{
    CXMLFile file(path);
    const std::string empty = EmptyFile(file, path, FileKind::Labels);
    if (!empty.empty())
        RefuseContent(empty);
    const CXMLNodeList nodes = file.SelectNodes("//labels/label", GUI::kMaxLabels);
    _labels.clear();
    // Cleared with the labels, so each newly loaded language warns again once per label whose
    // arguments do not fit.
    _reported_formats.clear();
    for (int i = 0; i < nodes.GetCount(); ++i) {
        TextDescEx label = LoadLabelDesc(nodes[i]);
        // A count of 0 makes BuildLabel split the text at "|" on its first printing.
        label.line_count = 0;
        // emplace keeps an existing key, so of two labels with the same alias, only the first in
        // the file is used.
        _labels.emplace(label.alias, label);
    }
}

CLanguageKeeper::TextDescEx CLanguageKeeper::LoadLabelDesc(const CXMLNode& node)
{
    TextDescEx label;
    label.alias = node.GetAttribute("alias", "");
    label.text = node.GetText();
    // Texts of 512 bytes or more are warned about and cut to at most 512 bytes, ending at a
    // character boundary.
    if (label.text.size() >= kMaxLabelText) {
        GetLog().Print(LOG_WARNING, "Warning: Label %s is too long! Truncating to %u symbols...",
                       platform::QuotedName(label.alias).c_str(), unsigned(kMaxLabelText));
        label.text = CutUtf8(label.text, kMaxLabelText);
    }
    // A font of the container (at most 256), and screen pixels.
    label.font_id = node.GetAttributeInt("font_id", 0, 0, 255);
    label.height = node.GetAttributeFloat("height", 0.0f, 0.0f, float(GUI::kMaxPixels));
    const std::string align = node.GetAttribute("align", "");
    // Exact, case-sensitive match: "RIGHT" gives 1 and "CENTER" gives 2. Anything else, including
    // "LEFT", "center" or no attribute, gives 0.
    label.align = align == "RIGHT" ? 1 : align == "CENTER" ? 2 : 0;
    label.spacing = GUI::ReadPixels(node, "spacing", 0);
    // The attribute is hex without a prefix, read as ARGB with the top byte as alpha (see
    // SetStyleOverride and UseLook). The default "FFFFFFFF" gives 0xFFFFFFFF.
    label.color = uint32_t(StringToInt("0x" + node.GetAttribute("color", "FFFFFFFF")));
    label.shadow = node.GetAttributeBool("shadow", false);
    label.shadow_color = uint32_t(StringToInt("0x" + node.GetAttribute("shadow_color", "645B5B5B")));
    std::vector<int> offset;
    // Numbers may be split by spaces or commas: "2,-3" gives (2, -3). Fewer than two numbers, as
    // in "5", give (1, 1). Each value is clamped to plus or minus kMaxPixels.
    SplitStringToInts(&offset, node.GetAttribute("shadow_offset", "1 1"), " ,");
    const auto pixels = [&](int value) {
        return float(CutToRange(value, -GUI::kMaxPixels, GUI::kMaxPixels, node.Where("shadow_offset")));
    };
    label.shadow_offset = offset.size() < 2 ? CVector(1.0f, 1.0f) : CVector(pixels(offset[0]), pixels(offset[1]));
    // A ring wider than a few pixels would blot the letters out.
    label.outline = label.shadow ? node.GetAttributeInt("outline", 0, 0, 4) : 0;
    return label;
}

CLanguageKeeper::TextDescEx CLanguageKeeper::GetLabel(const std::string& alias)
{
    const auto found = _labels.find(alias);
    if (found != _labels.end())
        return found->second;
    GetLog().Print(LOG_ERROR, "Error: Label %s not found!", platform::QuotedName(alias).c_str());
    TextDescEx empty;
    // The record for a missing alias has a zero shadow offset, unlike the (1, 1) of a default
    // record; its colour stays 0xFFFFFFFF and its height 0.
    empty.shadow_offset = CVector(0.0f, 0.0f);
    return empty;
}

bool CLanguageKeeper::LabelDrawsLetter(const std::string& alias, char32_t letter) const
{
    const auto found = _labels.find(alias);
    // _font is tested first, so nothing is looked up in a font before a language has been
    // selected.
    return _font && found != _labels.end() && _font->HasGlyph(found->second.font_id, uint32_t(letter));
}

CFontDescr CLanguageKeeper::GetFont(unsigned index)
{
    if (!LOG_ASSERT(!_font_descs.empty()))
        return CFontDescr();
    // No descriptions gives an empty CFontDescr; an index past the end gives font 0 after logging.
    if (index >= _font_descs.size()) {
        GetLog().Print(LOG_ERROR, "Error: Requesting for non existing font \u2116%d", int(index));
        index = 0;
    }
    return _font_descs[index];
}

void CLanguageKeeper::SetStyleOverride(const TextDescEx& style)
{
    // The alpha override is the top byte and the colour override is the low 24 bits: 0x80FF0000
    // gives alpha 128 and RGB 0xFF0000.
    _alpha_override = int(style.color >> 24);
    _color_override = int(style.color & 0xFFFFFFu);
    _height_override = style.height;
}

void CLanguageKeeper::SetStyleOverrideByAlias(const std::string& alias)
{
    // A missing alias yields the empty record from GetLabel. While overrides are enabled, that
    // means alpha 255, RGB 0xFFFFFF and height 0.
    SetStyleOverride(GetLabel(alias));
}

CLanguageKeeper::TextDescEx* CLanguageKeeper::UseLook(const std::string& alias, float& height)
{
    if (!_font || _font->GetFontCount() == 0) {
        GetLog().Print(LOG_ERROR, "Error: Label %s printed without a font! Select a language first.",
                       platform::QuotedName(alias).c_str());
        return nullptr;
    }
    const auto found = _labels.find(alias);
    if (found == _labels.end()) {
        GetLog().Print(LOG_ERROR, "Error: Label %s not found!", platform::QuotedName(alias).c_str());
        return nullptr;
    }
    // A reference into the map, so the line_count that BuildLabel writes through it stays with the
    // stored label.
    TextDescEx& label = found->second;

    // Each override applies only while overrides are enabled and it differs from kNotSet (-999). A
    // height override of 0 therefore applies.
    height = _override_enabled && _height_override != float(kNotSet) ? _height_override : label.height;
    const uint32_t color =
        _override_enabled && _color_override != kNotSet ? uint32_t(_color_override) : label.color;
    // The one font is shared by every label, so each part of the look is set again here. Otherwise
    // the previous label's shadow, outline or colour would carry over.
    _font->SetActiveFont(label.font_id);
    _font->SetStyle(label.align, height, float(label.spacing));
    _font->SetColor(color);
    _font->SetZ(_z);
    _font->SetShadow(label.shadow);
    _font->SetShadowColor(label.shadow_color);
    _font->SetShadowOffset(label.shadow_offset);
    _font->SetOutline(label.outline);
    _font->SetAlpha(_override_enabled && _alpha_override != kNotSet ? unsigned(_alpha_override)
                                                                     : GetColorAlpha(label.color));
    return &label;
}

void CLanguageKeeper::AddLines(float x, float y, float height, std::span<const std::string> lines)
{
    _font->Begin();
    // Lines are 1.01 times the height apart: a height of 20 puts them 20.2 pixels apart.
    const float step = height + height * 0.01f;
    for (size_t i = 0; i < lines.size(); ++i)
        _font->AddString(x, y + step * float(i), lines[i].c_str());
}

bool CLanguageKeeper::BuildLabel(float x, float y, const std::string& alias, std::span<const CLabelArg> args)
{
    float h = 0.0f;
    TextDescEx* const found = UseLook(alias, h);
    if (!found)
        return false;
    TextDescEx& label = *found;

    LabelFormatResult formatted = FormatLabel(label.text, args);
    // insert returns true only for an alias not yet in the set, so each label warns at most once
    // until LoadLabels clears the set.
    if (!formatted.complete && _reported_formats.insert(alias).second) {
        GetLog().Print(LOG_WARNING, "Warning: Label %s asks for arguments of other kinds than given (%u)!",
                       platform::QuotedName(alias).c_str(), unsigned(args.size()));
    }

    // Splits again only on the first print or when the last print gave two or more lines, since
    // the arguments may change the number of pieces. A label that once gave one line keeps the
    // count 1.
    if (label.line_count == 0 || label.line_count >= 2)
        label.line_count = SplitString(&_lines, formatted.text, "|");
    if (label.line_count >= 2)
        AddLines(x, y, h, std::span<const std::string>(_lines).first(size_t(label.line_count)));
    else
        AddLines(x, y, h, std::span<const std::string>(&formatted.text, 1));
    return true;
}

int CLanguageKeeper::MeasureText(const std::string& alias, const std::string& text)
{
    float height = 0.0f;
    if (!UseLook(alias, height))
        return 0;
    // Measures the given text as written; it is not formatted, and the height from UseLook is not
    // used.
    return _font->GetStringWidth(text.c_str());
}

std::string CLanguageKeeper::FitArgument(const std::string& alias, const std::string& text, int max_width,
                                         KeptEnd kept)
{
    float height = 0.0f;
    // With no room given, UseLook is skipped, so even a missing alias is neither logged nor looked
    // up.
    const TextDescEx* label = max_width > 0 ? UseLook(alias, height) : nullptr;
    if (!label)
        return text;
    int line = 0;
    int letter = 0;
    // Only whether the glyph is found matters; line and letter are not used afterwards.
    const char* ellipsis = _font->FindGlyph(U'\u2026', &line, &letter) ? "\u2026" : "...";
    const std::string format = label->text;
    // Each candidate is measured as the label's whole formatted text with the candidate as its
    // only argument, so the label's own words count toward max_width.
    return FitTextInWidth(text, max_width, ellipsis, [&](const std::string& argument) {
        const std::array<CLabelArg, 1> args{CLabelArg(argument)};
        return _font->GetStringWidth(FormatLabel(format, args).text.c_str());
    }, kept);
}

void CLanguageKeeper::PrintLinesTo(CStaticText& text, float x, float y, const std::string& alias,
                                   std::span<const std::string> lines)
{
    float height = 0.0f;
    if (!UseLook(alias, height))
        return;
    AddLines(x, y, height, lines);
    // The static text takes the font's renderer after the lines are added; nothing is drawn here.
    text.Assign(_font->GetRenderer());
}

bool CLanguageKeeper::PrintLabelArgs(float x, float y, const std::string& alias, std::span<const CLabelArg> args)
{
    try {
        // A missing font or alias returns false before any rendering.
        if (!BuildLabel(x, y, alias, args))
            return false;
        LOG_ASSERT_THROW(_font.get() != nullptr);
        _font->Render();
        return true;
    } catch (const std::exception&) {
        GetLog().Print(LOG_ERROR, "Error: Unable to print label %s", platform::QuotedName(alias).c_str());
        throw;
    }
}

void CLanguageKeeper::PrintLabelToArgs(CStaticText& text, float x, float y, const std::string& alias,
                                       std::span<const CLabelArg> args)
{
    try {
        // A missing font or alias returns before Assign, leaving the static text as it was.
        if (!BuildLabel(x, y, alias, args))
            return;
        LOG_ASSERT_THROW(_font.get() != nullptr);
        text.Assign(_font->GetRenderer());
    } catch (const std::exception&) {
        GetLog().Print(LOG_ERROR, "Error: Unable to print label %s", platform::QuotedName(alias).c_str());
        throw;
    }
}
