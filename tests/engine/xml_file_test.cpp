// XML wrapper: query scoping of file and node queries, typed readers and
// their defaults, fatal ends for missing and broken files, building, printing
// and the atomic save.
#include "engine/xml_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using test_support::Fixture;
using test_support::TempDir;

namespace {

std::string FixturePath(const std::string& name)
{
    // Resolves a name inside the content fixture folder and hands it on as a string, since the
    // file constructor takes strings.
    return Fixture("content/" + name).string();
}

// The id attributes of the listed nodes, joined by blanks.
std::string Ids(const CXMLNodeList& list)
{
    // Elements without an id show as "?", names are joined by single blanks, and an empty list
    // gives "".
    std::string ids;
    for (int i = 0; i < list.GetCount(); ++i)
        ids += (ids.empty() ? "" : " ") + list[i].GetAttribute("id", "?");
    return ids;
}

std::string Printed(const CXMLFile& file)
{
    // SaveToBuffer ends the text with a zero byte. The helper checks that byte is there and drops
    // it, so comparisons see only the printed XML.
    std::vector<uint8_t> buffer;
    file.SaveToBuffer(buffer);
    EXPECT_FALSE(buffer.empty());
    EXPECT_EQ(buffer.back(), 0);
    return std::string(buffer.begin(), buffer.end() - 1);
}

} // namespace

TEST(XmlFileQuery, AbsoluteRelativeAndDoubleSlashFormsAgree)
{
    const CXMLFile file(FixturePath("config.xml"));
    const CXMLNode expected = file.SelectNode("Config/Options");
    ASSERT_TRUE(expected.IsValid());
    EXPECT_EQ(expected.GetAttribute("keys", ""), "1");
    for (const char* query : {"/Config/Options", "//Config/Options", "//Options"})
        EXPECT_EQ(file.SelectNode(query).GetAttribute("keys", ""), "1") << query;

    // Without a leading slash the first step must name the root element itself: "Config/Options"
    // works, "Options" does not.
    EXPECT_FALSE(file.SelectNode("Options").IsValid()) << "file queries start above the root element";
    EXPECT_FALSE(file.SelectNode("/Other/Options").IsValid());
    EXPECT_EQ(file.SelectNodes("//Config/Item").GetCount(), 3);
}

// The walk selects what the query "//*[@a or @b]" selects, in document order:
// the root, nested and last elements alike, and no attribute whose name only
// begins or ends like one of the names.
TEST(XmlFileQuery, ElementsWithAttributesAreThoseTheQuerySelects)
{
    TempDir dir;
    const fs::path path = dir.Path() / "walk.xml";
    // Builds nested elements, a comment between them, an empty texture value (d1, still present)
    // and names such as curvex, texture2 and ctexture. Those names only contain a wanted name, so
    // they test exact-name matching.
    std::ofstream(path) << "<Root id=\"r\" texture=\"t\"><A id=\"a1\"><B id=\"b1\" curve=\"x\"/><B id=\"b2\"/></A>"
                           "<!-- between --><A id=\"a2\" curvex=\"no\"><C id=\"c1\"><D id=\"d1\" texture=\"\"/></C></A>"
                           "<E id=\"e1\" texture2=\"no\" ctexture=\"no\"/><F id=\"f1\" curve=\"y\"/></Root>";
    const CXMLFile file(path.string());
    const struct {
        std::vector<std::string> names;
        const char* query;
        const char* ids;
    } cases[] = {
        {{"texture", "curve"}, "//*[@texture or @curve]", "r b1 d1 f1"},
        {{"curve"}, "//*[@curve]", "b1 f1"},
        {{"id"}, "//*[@id]", "r a1 b1 b2 a2 c1 d1 e1 f1"},
        {{"missing"}, "//*[@missing]", ""},
        {{}, "//*[@missing]", ""},
    };
    // Each case checks the attribute walk and the real query against the same expected ids, so the
    // two must agree element for element and in order.
    for (const auto& c : cases) {
        EXPECT_EQ(Ids(file.SelectElementsWithAttributes(c.names)), c.ids) << c.query;
        EXPECT_EQ(Ids(file.SelectNodes(c.query)), c.ids) << c.query;
    }
    // A default-constructed file has no root; the walk returns an empty list instead of failing.
    EXPECT_EQ(CXMLFile().SelectElementsWithAttributes({"id"}).GetCount(), 0) << "an empty document";
}

TEST(XmlNodeQuery, PathsKeepToTheContextNode)
{
    const CXMLFile file(FixturePath("units.xml"));
    const struct {
        const char* unit;
        const char* query;
        const char* ids;
    } cases[] = {
        // An inner "/" searches the node itself, its descendants and its
        // parent's direct children, never other units.
        {"scout", "Parts/Part", "1 2 5"},
        {"carrier", "Parts/Part", "3 4 5"},
        {"spare", "Parts/Part", "6"},
        {"carrier", "//Parts/Part", "3 4 5"},
        // Relative steps select children ("?": an element without id).
        {"carrier", "Parts", "?"},
        {"carrier", "Hull", "?"},
        {"scout", "*", "? ?"},
        // A leading "/" starts at the parent.
        {"spare", "/Unit/Parts/Part", "6"},
        {"scout", "/Parts/Part", "5"},
        // Broken expressions select nothing.
        {"scout", "Parts/[", ""},
        {"scout", "count(Parts)", ""},
    };
    for (const auto& c : cases) {
        // Each case first picks a unit by its name attribute, then runs the query with that unit
        // as the context node.
        const CXMLNode unit = file.SelectNode(std::string("//Unit[@name='") + c.unit + "']");
        ASSERT_TRUE(unit.IsValid()) << c.unit;
        const CXMLNodeList list = unit.SelectNodes(c.query);
        // The list stays valid even when the expression is broken or matches nothing; only its
        // count is zero.
        EXPECT_TRUE(list.IsValid()) << c.unit << " " << c.query;
        EXPECT_EQ(Ids(list), c.ids) << c.unit << " " << c.query;
    }

    const CXMLNode carrier = file.SelectNode("//Unit[@name='carrier']");
    EXPECT_EQ(carrier.SelectNodes("*").GetCount(), 2);
    // From Hull the search reaches its own Part 4 and, through its parent's direct children, the
    // carrier's Part 3, so the count is 2.
    EXPECT_EQ(carrier.SelectNode("Hull").SelectNodes("Parts/Part").GetCount(), 2) << "4 and the carrier's own 3";
    EXPECT_EQ(file.SelectNodes("//Part").GetCount(), 6) << "file queries see the whole document";
}

TEST(XmlNodeQuery, SingleSelectionOfManyTakesTheFirstAndSaysSo)
{
    const CXMLFile file(FixturePath("config.xml"));
    CScopedLogCapture log;
    // Several elements match; the first in document order is returned and exactly one error entry
    // is logged.
    const CXMLNode first = file.SelectNode("//Config/Item");
    EXPECT_EQ(first.GetAttribute("n", ""), "1");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text, "Error: Many Nodes!");
    EXPECT_EQ(log.Entries()[0].level, LOG_ERROR);

    // The log is cleared so the checks below see only what list queries and single matches write.
    log.Clear();
    EXPECT_EQ(file.SelectNodes("//Config/Item").GetCount(), 3);
    EXPECT_TRUE(file.SelectNode("//Config/Options").IsValid());
    EXPECT_TRUE(log.Entries().empty()) << "lists and single matches are no error";
}

TEST(XmlNode, TypedReadersConvertPresentValuesAndDefaultsAlike)
{
    const CXMLFile file(FixturePath("config.xml"));
    const CXMLNode values = file.SelectNode("Config/Values");

    // A present attribute that is not read as a number gives 0, not the fallback. Only a missing
    // attribute takes the fallback, e.g. "bare_hex" with fallback 5 gives 0. The all-ones hex
    // value comes back through the int cast as -1.
    const struct {
        const char* name;
        int fallback;
        int expected;
    } ints[] = {
        {"hex", 0, int(0xFFFFFFFFu)}, {"bare_hex", 5, 0},  {"digits", 0, 12},   {"upper_hex", 9, 0},
        {"negative", 0, -7},          {"empty", 5, 0},     {"missing", 42, 42}, {"missing", -3, -3},
    };
    for (const auto& c : ints)
        EXPECT_EQ(values.GetAttributeInt(c.name, c.fallback), c.expected) << c.name;

    // Booleans are read as numbers: word forms give false even for "true", any non-zero number
    // gives true, and only a missing attribute uses the fallback.
    const struct {
        const char* name;
        bool fallback;
        bool expected;
    } bools[] = {
        {"word_false", true, false}, {"word_true", true, false}, {"yes", true, false}, {"two", false, true},
        {"zero", true, false},       {"empty", true, false},     {"missing", true, true}, {"missing", false, false},
    };
    for (const auto& c : bools)
        EXPECT_EQ(values.GetAttributeBool(c.name, c.fallback), c.expected) << c.name;

    // The fallback goes through the same conversion as a present value, so a fallback of 0.0000004
    // comes back as 0.
    const struct {
        const char* name;
        float fallback;
        float expected;
    } floats[] = {
        {"float", 0.0f, 2.25f}, {"float_text", 0.0f, 3.5f}, {"missing", 1.5f, 1.5f}, {"missing", 0.0000004f, 0.0f},
    };
    for (const auto& c : floats)
        EXPECT_EQ(values.GetAttributeFloat(c.name, c.fallback), c.expected) << c.name;

    EXPECT_EQ(values.GetAttribute("Width", "none"), "40");
    EXPECT_EQ(values.GetAttribute("width", "none"), "none") << "attribute names are case-sensitive";
    // A name that differs only in case counts as missing, so the integer reader returns its
    // fallback.
    EXPECT_EQ(values.GetAttributeInt("width", 7), 7);
}

TEST(XmlNode, TextOfElements)
{
    const CXMLFile file(FixturePath("config.xml"));
    EXPECT_EQ(file.SelectNode("Config/Text").GetText(), "Hello, world");
    EXPECT_EQ(file.SelectNode("Config/Empty").GetText(), "");
    // A missing element and an element with attributes but no text both give an empty string
    // rather than failing.
    EXPECT_EQ(file.SelectNode("Config/Missing").GetText(), "");
    EXPECT_EQ(file.SelectNode("Config/Values").GetText(), "");

    const CXMLFile bom(FixturePath("bom.xml"));
    // The byte order mark is skipped and the text comes back as raw UTF-8 bytes.
    EXPECT_EQ(bom.SelectNode("Root/Name").GetText(), "\xc3\xa9t\xc3\xa9") << "UTF-8 with a byte order mark";
}

TEST(XmlNode, InvalidNodeGivesDefaultsAndRefusesWrites)
{
    const CXMLFile file(FixturePath("config.xml"));
    CXMLNode missing = file.SelectNode("Config/Missing");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.GetAttribute("a", "dflt"), "dflt");
    EXPECT_EQ(missing.GetAttributeInt("a", 0x10), 16);
    EXPECT_TRUE(missing.GetAttributeBool("a", true));
    EXPECT_EQ(missing.GetAttributeFloat("a", 0.5f), 0.5f);
    EXPECT_EQ(missing.GetTextInt(), 0);
    EXPECT_FALSE(missing.SelectNode("x").IsValid());
    EXPECT_FALSE(missing.SelectNodes("x").IsValid());
    EXPECT_EQ(missing.SelectNodes("x").GetCount(), 0);
    EXPECT_FALSE(missing.SelectNodes("x").GetNode(0).IsValid());
    // Every write on an invalid node returns false instead of failing.
    EXPECT_FALSE(missing.SetAttribute("a", "b"));
    EXPECT_FALSE(missing.SetValue("name"));
    EXPECT_FALSE(missing.RemoveAllChildren());
    std::vector<std::string> values{"kept"};
    // On failure the output vector is left exactly as it was, not cleared.
    EXPECT_FALSE(missing.GetAttributeValues(values));
    EXPECT_EQ(values, std::vector<std::string>{"kept"});

    // Unlike a query on an invalid node, a file query with no match still returns a valid, empty
    // list.
    const CXMLNodeList empty = file.SelectNodes("Config/Missing");
    EXPECT_TRUE(empty.IsValid()) << "a file query always gives a list";
    EXPECT_EQ(empty.GetCount(), 0);
}

// A file the game cannot do without that does not load ends nothing itself:
// the reason is logged and thrown, for the program's own way out, which
// ends play in order before the process ends (no exit() from here, whose
// handlers would tear the game down after static objects are gone).
TEST(XmlFileLoad, MissingOrBrokenFilesThrowTheirReasonWithoutEndingTheProcess)
{
    // A zero-byte file is reported as not found, like a missing file; a blank or malformed file is
    // reported as a parse failure.
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {FixturePath("no_such_file.xml"), "Error: can't find file: '"},
        {FixturePath("zero_bytes.xml"), "Error: can't find file: '"},
        {FixturePath("blank.xml"), "Error: failed to parse xml file: '"},
        {FixturePath("broken.xml"), "Error: failed to parse xml file: '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CScopedLogCapture log;
        // Stderr is captured to prove the constructor prints nothing itself and leaves showing the
        // error to the caller.
        testing::internal::CaptureStderr();
        std::string reason;
        try {
            CXMLFile file(c.path);
            ADD_FAILURE() << "loaded";
        } catch (const CContentError& e) {
            reason = e.what();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "shown by the program's way out, not here";
        // rfind with position 0 is a prefix test: it is 0 only when the reason starts with the
        // expected text.
        EXPECT_EQ(reason.rfind(c.message, 0), 0u) << reason;
        ASSERT_FALSE(log.Entries().empty());
        // The last log entry is exactly the thrown text, at error level.
        EXPECT_EQ(log.Entries().back().text, reason);
        EXPECT_EQ(log.Entries().back().level, LOG_ERROR);
        // The reason names the file.
        EXPECT_NE(reason.find(fs::path(c.path).filename().string()), std::string::npos) << reason;
    }
}

TEST(XmlFileLoad, ReasonsNameTheFileAsOnDiskWithTheParsersLine)
{
    TempDir dir;
    const fs::path folder = dir.Path() / "Settings";
    fs::create_directories(folder);
    std::ofstream(folder / "Panel.xml") << "<Panel>\n  <Params left=\"1\"/>\n  <Oops>\n</Panel>\n";
    std::ofstream(folder / "Lone.xml") << "<Lone";
    const std::string top = dir.Path().string();
    const struct {
        std::string asked; // as a reader names it: '\' separators, any letter case
        std::string reason;
    } cases[] = {
        {top + "\\settings\\PANEL.xml",
         "Error: failed to parse xml file: '" + top + "/Settings/Panel.xml' (line 4, column 3: Start-end tags mismatch)"},
        {top + "\\Settings\\lone.XML",
         "Error: failed to parse xml file: '" + top + "/Settings/Lone.xml' (line 1, column 5: Error parsing start element tag)"},
        {top + "\\Settings\\Missing.xml", "Error: can't find file: '" + top + "/Settings/Missing.xml'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        CXMLFile file;
        CScopedLogCapture log;
        std::string reason;
        // TryLoad returns false and writes the reason into the given string. The asked name uses
        // backslashes and any letter case, yet the reason names the file as it is on disk, with
        // forward slashes and real case, plus the parser's line and column.
        EXPECT_FALSE(file.TryLoad(c.asked, &reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(log.Contains(c.reason));
        // The "Error:" prefix must appear once, not twice, when the parser's message is wrapped.
        EXPECT_FALSE(log.Contains("Error: Error:"));
    }
}

TEST(XmlFileLoad, TryLoadReportsWithoutEnding)
{
    CXMLFile file;
    CScopedLogCapture log;
    // One object can be reused: two failed loads in a row do not stop a later good load from
    // succeeding.
    EXPECT_FALSE(file.TryLoad(FixturePath("blank.xml")));
    EXPECT_TRUE(log.Contains("Error: failed to parse xml file: '"));
    EXPECT_FALSE(file.TryLoad(FixturePath("zero_bytes.xml")));
    EXPECT_TRUE(log.Contains("Error: can't find file: '"));
    EXPECT_TRUE(file.TryLoad(FixturePath("config.xml")));
    EXPECT_TRUE(file.SelectNode("Config/Options").IsValid());
}

TEST(XmlFileBuild, NewDocumentPrintsWithDeclarationAndFourBlankIndent)
{
    CXMLFile file;
    ASSERT_TRUE(file.CreateRoot("Profiles"));
    CXMLNode root = file.SelectNode("/Profiles");
    ASSERT_TRUE(root.IsValid());

    // CreateElement makes a detached element: it can take attributes but no query finds it until
    // AppendChild links it.
    CXMLNode player = file.CreateElement("Player");
    CXMLNode never_linked = file.CreateElement("Ghost");
    EXPECT_TRUE(file.SetAttribute(player, "name", "Ann & Bo"));
    EXPECT_FALSE(file.SelectNode("//Player").IsValid()) << "not in the document before AppendChild";
    EXPECT_TRUE(root.AppendChild(player));
    // Handles stay live after linking.
    EXPECT_TRUE(player.SetAttributeInt("score", -12));
    EXPECT_TRUE(player.SetAttributeBool("active", true));
    EXPECT_TRUE(player.SetAttributeFloat("speed", 0.1f));
    CXMLNode rank = file.CreateElement("Rank");
    EXPECT_TRUE(player.AppendChild(rank));
    EXPECT_TRUE(rank.SetAttribute("n", "3"));
    // Setting an existing attribute replaces its value in place, so the print shows n="4" only
    // once.
    EXPECT_TRUE(rank.SetAttribute("n", "4")) << "replaces";

    // Printing uses a bare declaration, a four-blank indent and " />" for empty elements.
    // Attributes appear in the order they were set and "&" is escaped. Bools print as 1 and floats
    // with six decimals. The never-linked Ghost element is not printed.
    EXPECT_EQ(Printed(file), "<?xml version=\"1.0\"?>\n"
                             "<Profiles>\n"
                             "    <Player name=\"Ann &amp; Bo\" score=\"-12\" active=\"1\" speed=\"0.100000\">\n"
                             "        <Rank n=\"4\" />\n"
                             "    </Player>\n"
                             "</Profiles>\n");
    EXPECT_EQ(file.SelectNode("//Player/Rank").GetAttributeInt("n", 0), 4);
    EXPECT_EQ(file.SelectNodes("//Ghost").GetCount(), 0);

    std::vector<std::string> values;
    EXPECT_TRUE(player.GetAttributeValues(values));
    // Values come back in attribute order and unescaped, exactly as they were set.
    EXPECT_EQ(values, (std::vector<std::string>{"Ann & Bo", "-12", "1", "0.100000"}));

    // SetValue renames the element, so it is found under its new name.
    EXPECT_TRUE(player.SetValue("Champion"));
    EXPECT_TRUE(file.SelectNode("//Profiles/Champion").IsValid());
    EXPECT_TRUE(root.RemoveAllChildren());
    EXPECT_EQ(Printed(file), "<?xml version=\"1.0\"?>\n<Profiles />\n");
}

TEST(XmlFileBuild, EmptyDocumentPrintsNothing)
{
    CXMLFile file;
    std::vector<uint8_t> buffer;
    // An empty document prints nothing and reports false, but the buffer still gets its
    // terminating zero byte.
    EXPECT_FALSE(file.SaveToBuffer(buffer));
    EXPECT_EQ(buffer, std::vector<uint8_t>{0});
    EXPECT_TRUE(file.SelectNodes("//Anything").IsValid());
    EXPECT_FALSE(file.SelectNode("//Anything").IsValid());
}

TEST(XmlFileSave, SaveReplacesTheFileInsteadOfWritingIntoIt)
{
    TempDir dir;
    const fs::path target = dir.Path() / "Config.xml";
    fs::copy_file(Fixture("content/config.xml"), target);
    // A non-default mode, so the check after the save shows the mode carried over to the file that
    // replaces this one.
    chmod(target.c_str(), 0640);
    // A second name for the old contents: a save that wrote into the file
    // would change it too; a save that renames a new file over it does not.
    const fs::path old_link = dir.Path() / "old.xml";
    // The hard link shares the file's contents. It keeps the old bytes only if the save writes a
    // new file and renames it over the target.
    fs::create_hard_link(target, old_link);
    const std::string before = test_support::ReadFile(target);

    CXMLFile file(target.string());
    CXMLNode options = file.SelectNode("Config/Options");
    options.SetAttributeInt("keys", 0);
    ASSERT_TRUE(file.Save());

    EXPECT_EQ(test_support::ReadFile(old_link), before);
    EXPECT_EQ(CXMLFile(target.string()).SelectNode("Config/Options").GetAttributeInt("keys", 1), 0);
    const std::string after = test_support::ReadFile(target);
    // A load and save keeps the declaration with its encoding and the comment at the top of the
    // file.
    EXPECT_EQ(after.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config>\n    <!-- start-up keys -->\n", 0), 0u)
        << "declaration and comments survive a save:\n" << after;
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // After the rename only the target and the link remain in the folder.
    EXPECT_EQ(names, (std::vector<std::string>{"Config.xml", "old.xml"})) << "no temporary file is left";
}

TEST(XmlFileSave, FailedSaveLeavesNoTraceAndReportsFalse)
{
    TempDir dir;
    CXMLFile file;
    file.CreateRoot("Config");
    // A path whose folder does not exist fails and returns false.
    EXPECT_FALSE(file.Save((dir.Path() / "missing_folder/Config.xml").string()));
    fs::create_directory(dir.Path() / "taken");
    fs::create_directory(dir.Path() / "taken/inside");
    // An existing folder is not replaced: its contents stay, and the folder is the only entry
    // left, with no temporary file.
    EXPECT_FALSE(file.Save((dir.Path() / "taken").string())) << "a folder cannot be replaced by a file";
    EXPECT_TRUE(fs::is_directory(dir.Path() / "taken/inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    // The program writes only its own files, named as the file system has
    // them: a backslash is a letter of the name, and case counts.
    EXPECT_FALSE(file.Save((dir.Path() / "TAKEN/New.xml").string()));
    // On this file system a backslash is part of the name, so this creates a file named
    // "taken\New.xml" next to the folder, not inside it.
    EXPECT_TRUE(file.Save((dir.Path() / "taken\\New.xml").string()));
    EXPECT_EQ(test_support::ReadFile(dir.Path() / "taken\\New.xml"), "<?xml version=\"1.0\"?>\n<Config />\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "taken/New.xml"));
}

TEST(XmlNode, BoundedReadsCutToTheRangeAndSayWhere)
{
    TempDir dir;
    const fs::path path = dir.Path() / "bounds.xml";
    std::ofstream(path) << "<Root><Unit big=\"2147483647\" small=\"-2147483648\" fine=\"12\" huge=\"1e30\""
                           " tiny=\"-1e30\" nan=\"nan\" inf=\"inf\" frac=\"0.25\">7000000</Unit></Root>";
    const CXMLFile file(path.string());
    const CXMLNode unit = file.SelectNode("Root/Unit");
    ASSERT_TRUE(unit.IsValid());

    const struct {
        const char* name;
        int fallback;
        int expected;
        bool logged;
    } ints[] = {
        {"big", 5, 1000, true}, {"small", 5, 1, true}, {"fine", 5, 12, false},
        {"missing", 5, 5, false}, {"missing", 0, 1, true},
    };
    for (const auto& c : ints) {
        CScopedLogCapture log;
        EXPECT_EQ(unit.GetAttributeInt(c.name, c.fallback, 1, 1000), c.expected) << c.name;
        EXPECT_EQ(log.CountAt(LOG_WARNING), c.logged ? 1u : 0u) << c.name;
        if (c.logged && c.name != std::string("missing")) {
            // The warning names the file, the element and the attribute.
            EXPECT_TRUE(log.Contains("bounds.xml' <Unit> " + std::string(c.name))) << c.name;
        }
    }

    const struct {
        const char* name;
        float fallback;
        float expected;
        bool logged;
    } floats[] = {
        {"huge", 1.0f, 100.0f, true}, {"tiny", 1.0f, -100.0f, true}, {"nan", 2.0f, 2.0f, true},
        {"inf", 2.0f, 2.0f, true},    {"frac", 2.0f, 0.25f, false},  {"missing", 3.0f, 3.0f, false},
        {"nan", 500.0f, 100.0f, true},
    };
    for (const auto& c : floats) {
        CScopedLogCapture log;
        EXPECT_EQ(unit.GetAttributeFloat(c.name, c.fallback, -100.0f, 100.0f), c.expected) << c.name;
        EXPECT_EQ(log.CountAt(LOG_WARNING), c.logged ? 1u : 0u) << c.name;
    }

    CScopedLogCapture log;
    // The element text 7000000 is cut to 1000000 by the integer reader and to 10 by the float
    // reader: one warning each.
    EXPECT_EQ(unit.GetTextInt(0, 0, 1000000), 1000000);
    EXPECT_EQ(unit.GetTextFloat(0.0f, 0.0f, 10.0f), 10.0f);
    EXPECT_EQ(log.CountAt(LOG_WARNING), 2u);
    // CutToRange takes the label from Where and logs the value, the range and the result, e.g. -5
    // outside 0..10 is cut to 0.
    EXPECT_EQ(CutToRange(-5, 0, 10, unit.Where("list")), 0);
    EXPECT_TRUE(log.Contains("<Unit> list = -5 is outside 0..10, cut to 0"));
}

TEST(XmlNode, BoundedQueriesKeepTheFirstElementsAndSayWhere)
{
    TempDir dir;
    const fs::path path = dir.Path() / "lists.xml";
    std::ofstream(path) << "<Root><List><I id=\"a\"/><I id=\"b\"/><I id=\"c\"/></List><Empty/></Root>";
    const CXMLFile file(path.string());
    const CXMLNode list = file.SelectNode("Root/List");
    const struct {
        const char* what;
        std::function<CXMLNodeList()> query;
        const char* ids;
        const char* logged;  // "" for no line
    } cases[] = {
        {"node, over the cap", [&] { return list.SelectNodes("I", 2); }, "a b",
         "lists.xml' <List> I lists 3 items, more than 2; the first 2 are kept"},
        {"node, at the cap", [&] { return list.SelectNodes("I", 3); }, "a b c", ""},
        {"node, no room", [&] { return list.SelectNodes("I", 0); }, "", "<List> I lists 3 items, more than 0"},
        {"node, a negative cap is none", [&] { return list.SelectNodes("I", -4); }, "",
         "<List> I lists 3 items, more than 0"},
        {"file, over the cap", [&] { return file.SelectNodes("//Root/List/I", 1); }, "a",
         "lists.xml' //Root/List/I lists 3 items, more than 1; the first 1 are kept"},
        {"file, nothing found", [&] { return file.SelectNodes("//Root/Empty/I", 1); }, "", ""},
        {"invalid node", [] { return CXMLNode().SelectNodes("I", 1); }, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScopedLogCapture log;
        EXPECT_EQ(Ids(c.query()), c.ids);
        EXPECT_EQ(log.CountAt(LOG_WARNING), *c.logged ? 1u : 0u);
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        }
    }

    // Lists a reader splits itself are cut alike.
    CScopedLogCapture log;
    std::vector<int> numbers{1, 2, 3, 4};
    // CutList shortens the vector in place to its first two items and logs the same message as a
    // capped query.
    CutList(numbers, 2, list.Where("numbers"));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains("<List> numbers lists 4 items, more than 2; the first 2 are kept"));
    // CutListLength returns the kept length; at exactly the cap nothing is cut and no warning is
    // added, so the count stays 1.
    EXPECT_EQ(CutListLength(2, 2, "two"), 2u);
    EXPECT_EQ(log.CountAt(LOG_WARNING), 1u);
}

TEST(XmlFileLoad, FileLargerThanADescriptionFileMayBeIsRefused)
{
    TempDir dir;
    const fs::path path = dir.Path() / "large.xml";
    {
        std::ofstream out(path);
        out << "<Root>";
        const std::string filler(1 << 20, ' ');
        // The loop writes 1 MiB blocks until the running count passes the cap. With the cap of
        // 16777216 named in the message, it writes 16 blocks after the 6-byte "<Root>", so the
        // file ends 13 bytes over the cap once "</Root>" is added.
        for (std::size_t written = 6; written <= kMaxXmlFileBytes; written += filler.size())
            out << filler;
        out << "</Root>";
    }
    CXMLFile file;
    std::string error;
    CScopedLogCapture log;
    EXPECT_FALSE(file.TryLoad(path.string(), &error));
    EXPECT_NE(error.find("large.xml' has "), std::string::npos) << error;
    EXPECT_NE(error.find("more than 16777216 a description file may have"), std::string::npos) << error;
    // After a refused load the document holds nothing, so even the root element is not found.
    EXPECT_FALSE(file.SelectNode("Root").IsValid());
}
