// The language keeper on the fixture files of tests/fixtures/gui: reading
// languages, fonts and labels with their quirks kept on purpose, printing by
// alias over several lines, style overrides, and the faults that are reported
// instead of crashing.
#include "gui/language_keeper.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "gui/animated_label.h"
#include "gui/control_kinds.h"
#include "gui/static_text.h"
#include "engine/xml_file.h"
#include "gui_rig.h"

namespace {

class LanguageKeeper : public gui_rig::GuiTest {
protected:
    void SetUp() override { keeper.SelectLanguage(0); }

    std::vector<FLOAT_RECT> Printed() { return gui_rig::Quads(keeper.GetBitmapFont()->GetRenderer()); }

    CLanguageKeeper keeper;
};

} // namespace

TEST_F(LanguageKeeper, LabelsOfSeveralLinesStepByOnePointOhOneHeights)
{
    ASSERT_TRUE(keeper.PrintLabel(100, 50, "two_numbers", 4, 5));
    auto quads = Printed();
    ASSERT_EQ(quads.size(), 2u); // "4" and "5" are not letters of the font: two "?"
    EXPECT_FLOAT_EQ(quads[0].top, 50.0f);
    EXPECT_FLOAT_EQ(quads[1].top, 50.0f + (20.0f + 20.0f * 0.01f));
    EXPECT_EQ(keeper.GetLabel("two_numbers").line_count, 2);

    // Empty pieces give no lines; the leading bar leaves one piece, so the
    // text is printed whole, bars and all.
    ASSERT_TRUE(keeper.PrintLabel(0, 0, "bars"));
    EXPECT_EQ(Printed().size(), 4u);
}

TEST_F(LanguageKeeper, FirstPrintingDecidesWhetherALabelIsSplit)
{
    // First printed without a bar: one line for good, so a bar brought in by
    // a later argument is drawn as a letter ("?") on the same line.
    keeper.PrintLabel(0, 0, "one_line", "A");
    EXPECT_EQ(Printed().size(), 3u);
    keeper.PrintLabel(0, 0, "one_line", "|");
    const auto quads = Printed();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[2].top, 0.0f);

    // An empty text prints nothing and logs nothing.
    CScopedLogCapture log;
    EXPECT_TRUE(keeper.PrintLabel(0, 0, "empty"));
    EXPECT_TRUE(Printed().empty());
    EXPECT_TRUE(log.Entries().empty());
}

// Text from outside the labels (a folder's path) is printed as it is, in a
// label's look: "|" and "%" are letters, not lines or conversions, the lines
// are placed as a label's lines are, and the measure is what is drawn.
TEST_F(LanguageKeeper, LinesFromOutsideArePrintedAsTheyAreInALabelsLook)
{
    const std::vector<std::string> lines = {"A|%sB", "AB"};
    CStaticText text;
    keeper.PrintLinesTo(text, 100, 50, "one_line", lines);
    const auto quads = gui_rig::Quads(&text);
    ASSERT_EQ(quads.size(), 7u) << "'|', '%' and 's' are the font's '?'";
    EXPECT_FLOAT_EQ(quads[0].left, 100.0f);
    EXPECT_FLOAT_EQ(quads[4].top, 50.0f);
    EXPECT_FLOAT_EQ(quads[5].left, 100.0f);
    EXPECT_FLOAT_EQ(quads[5].top, 50.0f + (20.0f + 20.0f * 0.01f));
    EXPECT_EQ(keeper.MeasureText("one_line", lines[0]), int(quads[4].right - quads[0].left));
    EXPECT_EQ(keeper.GetLabel("one_line").line_count, 0) << "the label's own text was not printed";

    CScopedLogCapture log;
    keeper.PrintLinesTo(text, 0, 0, "missing", lines);
    EXPECT_EQ(gui_rig::Quads(&text).size(), 7u) << "left as it was";
    EXPECT_EQ(keeper.MeasureText("missing", "AB"), 0);
    EXPECT_FALSE(log.Entries().empty());
}

// A name fitted to the room of the label it is printed with: the label's
// own text is measured with it, and a font without "\u2026" (the fixture's)
// ends the cut name with "...".
TEST_F(LanguageKeeper, ANameIsFittedToItsLabelsRoomWithTheDotsTheFontHas)
{
    const std::string name(20, 'A');
    const auto width = [&](const std::string& shown) { return keeper.MeasureText("one_line", "A" + shown + "B"); };
    const int whole = width(name);
    EXPECT_EQ(keeper.FitArgument("one_line", name, whole), name);
    const std::string cut = keeper.FitArgument("one_line", name, whole / 2);
    ASSERT_TRUE(cut.ends_with("...")) << cut;
    EXPECT_LE(width(cut), whole / 2);
    EXPECT_GT(width("A" + cut), whole / 2) << "as many letters as fit";
    EXPECT_EQ(keeper.FitArgument("one_line", name, 0), name) << "no room given";

    CScopedLogCapture log;
    EXPECT_EQ(keeper.FitArgument("missing", name, 50), name);
    EXPECT_FALSE(log.Entries().empty());
}

TEST_F(LanguageKeeper, LabelKeysAreReadAsWritten)
{
    struct Case {
        const char* alias;
        int align;
        CVector offset;
    };
    const Case cases[] = {
        {"lower_center", 0, {1, 1}}, // keywords are upper case only
        {"centered", 2, {1, 1}},
        {"right", 1, {1, 1}},
        {"offset_one", 0, {1, 1}}, // one number is not an offset
        {"offset_two", 0, {2, 3}},
    };
    for (const Case& c : cases) {
        const auto label = keeper.GetLabel(c.alias);
        EXPECT_EQ(label.align, c.align) << c.alias;
        EXPECT_FLOAT_EQ(label.shadow_offset.x, c.offset.x) << c.alias;
        EXPECT_FLOAT_EQ(label.shadow_offset.y, c.offset.y) << c.alias;
    }
    const auto two = keeper.GetLabel("offset_two");
    EXPECT_TRUE(two.shadow);
    EXPECT_EQ(two.shadow_color, 0x80102030u);
    EXPECT_EQ(two.color, 0xFFFFFFFFu);
    EXPECT_EQ(keeper.GetLabel("tinted").color, 0xC0FF0000u);
    EXPECT_EQ(keeper.GetLabel("right").spacing, 2);
    // The first of two labels with one alias wins.
    EXPECT_EQ(keeper.GetLabel("twice").text, "A");
    EXPECT_FLOAT_EQ(keeper.GetLabel("twice").height, 10.0f);
    EXPECT_EQ(keeper.GetLabel("percent").text, "A%%");
}

TEST_F(LanguageKeeper, LettersWrittenAsCharAreSignedBytes)
{
    const CFontDescr font = keeper.GetFont(0);
    ASSERT_EQ(font.line_count, 1);
    EXPECT_EQ(font.lines[0].letter_count, 5u);
    EXPECT_EQ(font.lines[0].codes[1], uint32_t('B'));
    EXPECT_EQ(int32_t(font.lines[0].codes[4]), int32_t(int8_t(0xD0))); // first byte of "Ё"
    EXPECT_EQ(font.lines[0].pos_x[5], 50u);

    // Zhe (written with its code) is found; Io (written as char) falls back
    // to "?", whose texture rectangle starts at 20.
    keeper.PrintLabel(0, 0, "letters");
    CTexturedRectsList* batch = keeper.GetBitmapFont()->GetRenderer();
    ASSERT_EQ(batch->GetRectCount(), 2);
    EXPECT_FLOAT_EQ(batch->GetRect(0)->GetAnimation()->GetTexRect().left, 30.0f);
    EXPECT_FLOAT_EQ(batch->GetRect(1)->GetAnimation()->GetTexRect().left, 20.0f);

    CScopedLogCapture log;
    EXPECT_EQ(keeper.GetFont(9).lines[0].letter_count, 5u);
    EXPECT_TRUE(log.Contains("Error: Requesting for non existing font \u21169"));
}

TEST_F(LanguageKeeper, OverridesReplaceOnlyWhatIsSet)
{
    keeper.EnableStyleOverride(true);
    keeper.SetColorOverride(0x808080);
    keeper.PrintLabel(0, 0, "tinted");
    CTexturedRect* quad = keeper.GetBitmapFont()->GetRenderer()->GetRect(0);
    EXPECT_EQ(quad->GetColor(0), 0xC0808080u); // own alpha, grey
    EXPECT_FLOAT_EQ(quad->GetHeight(), 20.0f);  // own height

    CLanguageKeeper::TextDescEx style;
    style.color = 0x40112233;
    style.height = 10.0f;
    keeper.SetStyleOverride(style);
    keeper.PrintLabel(0, 0, "tinted");
    quad = keeper.GetBitmapFont()->GetRenderer()->GetRect(0);
    EXPECT_EQ(quad->GetColor(0), 0x40112233u);
    EXPECT_FLOAT_EQ(quad->GetHeight(), 10.0f);

    keeper.EnableStyleOverride(false);
    keeper.PrintLabel(0, 0, "tinted");
    EXPECT_EQ(keeper.GetBitmapFont()->GetRenderer()->GetRect(0)->GetColor(0), 0xC0FF0000u);
}

TEST_F(LanguageKeeper, LanguagesAreFoundByPrimaryIdAndBadIndicesFallBackToTheFirst)
{
    EXPECT_EQ(keeper.GetLanguageCount(), 3u);
    EXPECT_EQ(keeper.FindLanguage(25), 0);
    EXPECT_EQ(keeper.FindLanguage(9), 2);
    EXPECT_EQ(keeper.FindLanguage(7), -1);
    EXPECT_EQ(keeper.GetLanguageName(1), "Second");

    CScopedLogCapture log;
    EXPECT_EQ(keeper.GetLanguageName(3), "");
    EXPECT_TRUE(log.Contains("lang_index < GetLanguageCount()"));

    keeper.SelectLanguage(1);
    EXPECT_TRUE(keeper.HasLabel("second_only"));
    EXPECT_FALSE(keeper.HasLabel("two_numbers"));
    EXPECT_EQ(keeper.GetSelectedLanguage(), 1);
    keeper.SelectLanguage(7);
    EXPECT_TRUE(log.Contains("Error: Incorrect language #7 selected!"));
    EXPECT_TRUE(keeper.HasLabel("two_numbers"));
    EXPECT_EQ(keeper.GetSelectedLanguage(), 0) << "the language in effect, not the one asked for";
    EXPECT_EQ(CLanguageKeeper().GetSelectedLanguage(), -1);
}

// A language that names no fonts or labels file, or whose file holds no font
// or no label of its kind, would draw every text without one: it is refused
// as a missing file is, when the language is selected.
TEST_F(LanguageKeeper, ALanguageNeedsBothFilesEachHoldingOneOfItsKind)
{
    test_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Settings");
    for (const char* file : {"fonts.xml", "labels.xml"})
        std::filesystem::copy_file(test_support::Fixture("gui/Settings") / file, dir.Path() / "Settings" / file);
    std::ofstream(dir.Path() / "Settings/Languages.xml")
        << "<Languages>"
           "<Language name=\"Whole\" fonts_file=\"fonts.xml\" labels_file=\"labels.xml\"/>"
           "<Language name=\"NoFonts\" labels_file=\"labels.xml\"/>"
           "<Language name=\"NoLabels\" fonts_file=\"fonts.xml\" labels_file=\"\"/>"
           "<Language name=\"Outside\" fonts_file=\"..\\..\\fonts.xml\" labels_file=\"labels.xml\"/>"
           "<Language name=\"SelfNamed\" fonts_file=\"Languages.xml\" labels_file=\"labels.xml\"/>"
           "<Language name=\"Swapped\" fonts_file=\"labels.xml\" labels_file=\"fonts.xml\"/>"
           "<Language name=\"NoLabelInside\" fonts_file=\"fonts.xml\" labels_file=\"fonts.xml\"/>"
           "</Languages>";
    test_support::ScopedWorkingDir in_dir(dir.Path());
    const struct {
        const char* reason; // "" when the language is selected
        const char* logged; // a line read with the list of languages
    } cases[] = {
        {"", ""},
        {"Error: the language 'NoFonts' of 'Settings/Languages.xml' names no fonts_file", ""},
        {"Error: the language 'NoLabels' of 'Settings/Languages.xml' names no labels_file", ""},
        {"Error: the language 'Outside' of 'Settings/Languages.xml' names no fonts_file",
         "Error: the name '..\\\\..\\\\fonts.xml' leaves the content folder, named by 'Settings/Languages.xml' "
         "<Language> fonts_file"},
        {"Error: the fonts file 'Settings/Languages.xml' holds no font", ""},
        {"Error: the fonts file 'Settings/labels.xml' holds no font", ""},
        {"Error: the labels file 'Settings/fonts.xml' holds no label", ""},
    };
    for (unsigned index = 0; index < std::size(cases); ++index) {
        const auto& c = cases[index];
        SCOPED_TRACE(index);
        CLanguageKeeper fresh;
        CScopedLogCapture log;
        if (!*c.reason) {
            fresh.SelectLanguage(index);
            EXPECT_EQ(fresh.GetSelectedLanguage(), int(index));
            EXPECT_TRUE(fresh.HasLabel("two_numbers"));
            continue;
        }
        try {
            fresh.SelectLanguage(index);
            ADD_FAILURE() << "selected";
        } catch (const CContentError& error) {
            EXPECT_EQ(std::string(error.what()), c.reason);
        }
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(fresh.GetSelectedLanguage(), -1);
    }
}

TEST_F(LanguageKeeper, FaultsAreReportedAndPrintNothing)
{
    CScopedLogCapture log;
    EXPECT_FALSE(keeper.PrintLabel(0, 0, "no_such_label"));
    EXPECT_TRUE(log.Contains("Error: Label 'no_such_label' not found!"));
    const auto missing = keeper.GetLabel("no_such_label");
    EXPECT_EQ(missing.text, "");
    EXPECT_FLOAT_EQ(missing.shadow_offset.x, 0.0f);

    // Before any language there is no font: reported, nothing printed.
    CLanguageKeeper fresh;
    EXPECT_FALSE(fresh.PrintLabel(0, 0, "two_numbers", 1, 2));
    CStaticText text;
    fresh.PrintLabelTo(text, 0, 0, "two_numbers", 1, 2);
    EXPECT_TRUE(log.Contains("Error: Label 'two_numbers' printed without a font!"));
    EXPECT_TRUE(text.TestAndClearDirty());

    // A label asking for other arguments than given prints its conversions
    // as written and says so once.
    log.Clear();
    keeper.PrintLabel(0, 0, "two_numbers", "text");
    keeper.PrintLabel(0, 0, "two_numbers");
    EXPECT_EQ(log.CountAt(LOG_WARNING), 1u);
    EXPECT_EQ(Printed().size(), 4u); // "%d" twice, each "??" as the font has no % or d

    // A strip without height is reported when read and prints without width.
    ASSERT_TRUE(keeper.PrintLabel(0, 0, "flat"));
    for (const FLOAT_RECT& quad : Printed())
        EXPECT_FLOAT_EQ(quad.Width(), 0.0f);
    // An unknown font index keeps the previous font.
    EXPECT_TRUE(keeper.PrintLabel(0, 0, "no_font"));
}

TEST_F(LanguageKeeper, OversizedFontsAndLabelsAreCut)
{
    test_support::TempDir dir;
    {
        std::ofstream fonts(dir.Path() / "fonts.xml");
        fonts << "<Fonts><Font texture=\"Textures\\letters.tga\">";
        for (int line = 0; line < 33; ++line) {
            fonts << "<Line y_top=\"0\" y_bottom=\"20\" x_right=\"300\">";
            for (int letter = 0; letter < (line == 0 ? 255 : 1); ++letter)
                fonts << "<Letter ascii=\"" << 0x400 + letter << "\" pos_x=\"" << letter << "\"/>";
            fonts << "</Line>";
        }
        fonts << "</Font></Fonts>";
        std::ofstream labels(dir.Path() / "labels.xml");
        labels << "<labels><label alias=\"long\">" << std::string(509, 'A') << "\xD0\x96\xD0\x96</label>"
               << "<label alias=\"exact\">" << std::string(512, 'A') << "</label></labels>";
    }
    CScopedLogCapture log;
    keeper.LoadFonts((dir.Path() / "fonts.xml").string());
    keeper.LoadLabels((dir.Path() / "labels.xml").string());
    const CFontDescr font = keeper.GetFont(0);
    EXPECT_EQ(font.line_count, 32);
    EXPECT_EQ(font.lines[0].letter_count, 254u);
    EXPECT_EQ(font.lines[0].pos_x[254], 300u);
    EXPECT_TRUE(log.Contains("<Line> Letter lists 255 items, more than 254; the first 254 are kept"));
    EXPECT_TRUE(log.Contains("<Font> Line lists 33 items, more than 32"));
    // 513 bytes: cut before the letter that would cross 512.
    std::string kept(509, 'A');
    kept += "\xD0\x96";
    EXPECT_EQ(keeper.GetLabel("long").text, kept);
    EXPECT_TRUE(log.Contains("Warning: Label 'long' is too long! Truncating to 512 symbols..."));
    EXPECT_TRUE(log.Contains("Warning: Label 'exact' is too long!"));
    EXPECT_EQ(keeper.GetLabel("exact").text.size(), 512u);
}

TEST_F(LanguageKeeper, NumbersOfFontsAndLabelsAreCutToTheirRanges)
{
    test_support::TempDir dir;
    {
        std::ofstream fonts(dir.Path() / "fonts.xml");
        fonts << "<Fonts><Font texture=\"Textures\\letters.tga\">"
              << "<Line y_top=\"-1\" y_bottom=\"2147483647\" x_right=\"99999999\">"
              << "<Letter ascii=\"2147483647\" pos_x=\"-2147483648\"/><Letter ascii=\"-1000\" pos_x=\"5\"/>"
              << "</Line></Font></Fonts>";
        std::ofstream labels(dir.Path() / "labels.xml");
        labels << "<labels><label alias=\"far\" font_id=\"300\" height=\"1e30\" spacing=\"-2147483648\" "
                  "shadow_offset=\"2147483647 -100001\">A</label>"
               << "<label alias=\"odd\" font_id=\"-1\" height=\"nan\">A</label></labels>";
    }
    CScopedLogCapture log;
    keeper.LoadFonts((dir.Path() / "fonts.xml").string());
    keeper.LoadLabels((dir.Path() / "labels.xml").string());
    const CFontDescr font = keeper.GetFont(0);
    const CFontLine& line = font.lines[0];
    const auto far = keeper.GetLabel("far");
    const auto odd = keeper.GetLabel("odd");
    const struct {
        const char* what;
        double value, expected;
    } cases[] = {
        {"y_top", double(line.y_top), 0},
        {"y_bottom", double(line.y_bottom), 65536},
        {"x_right", double(line.pos_x[2]), 65536},
        {"code", double(line.codes[0]), 0x10FFFF},
        {"negative code", double(line.codes[1]), 0},
        {"pos_x", double(line.pos_x[0]), 0},
        {"font_id", double(far.font_id), 255},
        {"height", far.height, GUI::kMaxPixels},
        {"spacing", double(far.spacing), -GUI::kMaxPixels},
        {"shadow x", far.shadow_offset.x, GUI::kMaxPixels},
        {"shadow y", far.shadow_offset.y, -GUI::kMaxPixels},
        {"negative font_id", double(odd.font_id), 0},
        {"height not a number", odd.height, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.what;
    EXPECT_TRUE(log.Contains("<Line> y_bottom = 2147483647 is outside 0..65536, cut to 65536"));
    EXPECT_TRUE(log.Contains("<label> height = nan is no finite number, 0 used"));
    EXPECT_TRUE(log.Contains("<label> shadow_offset = -100001 is outside -100000..100000, cut to -100000"));
}

TEST_F(LanguageKeeper, AnimatedLabelSwingsBetweenItsBounds)
{
    GetLanguageKeeper()->SelectLanguage(0);
    CAnimatedLabel label;
    // "tinted" is 20 high: the swing runs 20 .. 23 in steps of 0.5.
    label.Init(10, 20, "tinted", -1.0f, 3.0f, 0.5f);
    std::vector<float> drawn;
    for (int frame = 0; frame < 16; ++frame) {
        label.Draw();
        drawn.push_back(GetLanguageKeeper()->GetBitmapFont()->GetRenderer()->GetRect(0)->GetHeight());
    }
    const std::vector<float> expected = {20, 20.5, 21, 21.5, 22, 22.5, 23, 22.5,
                                         22, 21.5, 21, 20.5, 20, 20.5, 21, 21.5};
    EXPECT_EQ(drawn, expected);
    // The override is off again after each drawing.
    GetLanguageKeeper()->PrintLabel(0, 0, "tinted");
    EXPECT_FLOAT_EQ(GetLanguageKeeper()->GetBitmapFont()->GetRenderer()->GetRect(0)->GetHeight(), 20.0f);

    CScopedLogCapture log;
    CAnimatedLabel missing;
    missing.Init(0, 0, "no_such_label", 5.0f, 1.0f, 0.5f);
    missing.Draw();
    EXPECT_EQ(log.CountAt(LOG_ERROR), 2u);
    EXPECT_FLOAT_EQ(missing.GetHeight(), 5.5f);
}
