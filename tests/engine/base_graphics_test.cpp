// Graphics descriptions: defaults, conversions and the checks on sizes.
#include "engine/base_graphics.h"

#include <string>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "engine/xml_file.h"
#include "support/test_support.h"

namespace {

// Finds the Object whose name attribute equals the given name and reads it. A missing object fails
// only this expectation, so the read still goes ahead on the invalid node, and the caller's checks
// then show which fields differ.
BaseGraphics ReadObject(const CXMLFile& file, const std::string& name)
{
    // The name is placed between single quotes in the XPath, so it must not contain one itself.
    const CXMLNode node = file.SelectNode("//Objects/Object[@name='" + name + "']");
    EXPECT_TRUE(node.IsValid()) << name;
    return ReadBaseGraphics(node);
}

} // namespace

// Each row names an Object in the fixture and the fields the reader must give for it. The bare row
// fixes the defaults: empty names, colour 0xFFFFFFFF, and zero sizes, frames, speed and rectangle.
TEST(BaseGraphics, ReadsRecordsWithTheirDefaults)
{
    const CXMLFile file(test_support::Fixture("content/graphics.xml").string());
    const struct {
        const char* name;
        const char* texture;
        const char* animation;
        uint32_t color;
        int width, height, frames, speed;
        FLOAT_RECT rect;
    } cases[] = {
        {"bare", "", "", 0xFFFFFFFFu, 0, 0, 0, 0, {0, 0, 0, 0}},
        {"full", "Textures\\Ships\\hero.tga", "Textures\\Ships\\hero.xml", 0x80FF0000u, 64, 48, 8, 3, {0, 64, 64, 112}},
        // The reader puts its own "0x" before the digits, so a written prefix reads 0.
        {"prefixed_colour", "", "", 0u, 0, 0, 0, 0, {1, 2, 3, 4}},
        // Only an animation inside graphics counts; rectangles are whole numbers.
        {"misplaced_animation", "a.tga", "", 0xFFFFFFFFu, 0, 0, 0, 0, {0, 1, 2, 3}},
        {"short_rect", "", "", 0xFFFFFFFFu, 32, 0, 0, 0, {0, 0, 0, 0}},
        // Numbers beyond any picture are cut to their ranges.
        {"huge", "", "c.xml", 0xFFFFFFFFu, kMaxGraphicsSize, -kMaxGraphicsSize, 0, kMaxGraphicsFrames,
         {-kMaxTexel, 0, kMaxTexel, kMaxTexel}},
    };
    // Every field is compared on its own, with the row's name streamed into the failure so the
    // failing object can be told apart.
    for (const auto& c : cases) {
        const BaseGraphics graph = ReadObject(file, c.name);
        EXPECT_EQ(graph.texture, c.texture) << c.name;
        EXPECT_EQ(graph.animation_file, c.animation) << c.name;
        EXPECT_EQ(graph.color, c.color) << c.name;
        EXPECT_EQ(graph.width, c.width) << c.name;
        EXPECT_EQ(graph.height, c.height) << c.name;
        EXPECT_EQ(graph.frames, c.frames) << c.name;
        EXPECT_EQ(graph.speed, c.speed) << c.name;
        // Exact float equality on the sides holds because rectangles are read as whole numbers.
        EXPECT_EQ(graph.tex_rect.left, c.rect.left) << c.name;
        EXPECT_EQ(graph.tex_rect.top, c.rect.top) << c.name;
        EXPECT_EQ(graph.tex_rect.right, c.rect.right) << c.name;
        EXPECT_EQ(graph.tex_rect.bottom, c.rect.bottom) << c.name;
    }
}

// Each value of the huge object that leaves its range must give its own warning naming the
// element, the field, the value, the range and the value it was cut to, such as width 2147483647
// cut to 100000.
TEST(BaseGraphics, NumbersBeyondTheirRangesAreCutWithALineEach)
{
    const CXMLFile file(test_support::Fixture("content/graphics.xml").string());
    CScopedLogCapture log;
    ReadObject(file, "huge");
    for (const char* line : {"<graphics> width = 2147483647 is outside -100000..100000, cut to 100000",
                             "<graphics> height = -2147483648 is outside -100000..100000, cut to -100000",
                             "<graphics> tex_rect = -2147483648 is outside -65536..65536, cut to -65536",
                             "<graphics> tex_rect = 65537 is outside -65536..65536, cut to 65536",
                             "<animation> frames = -1 is outside 0..65536, cut to 0",
                             "<animation> speed = 99999999 is outside 0..65536, cut to 65536"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    // Clearing first means the count below covers only the read of the full object, whose values
    // all lie in range and so must log no warning.
    log.Clear();
    ReadObject(file, "full");
    EXPECT_EQ(log.CountAt(LOG_WARNING), 0u);
}

// A texture or animation name that would leave the content folder is read
// as none, with one line naming it and the file and element that give it.
TEST(BaseGraphics, NamesLeavingTheContentFolderAreReadAsNone)
{
    // The path is kept as text because the expected error lines name the file that gives the
    // refused name.
    const std::string fixture = test_support::Fixture("content/graphics.xml").string();
    const CXMLFile file(fixture);
    const struct {
        const char* name;
        const char* texture;    // as read; "" when refused
        const char* animation;
    } cases[] = {
        {"dotted", "Textures\\.\\Ships\\hero.tga", "./Textures/Ships/hero.xml"},
        {"climbing", "", ""},
        {"absolute", "", ""},
        {"drive", "", ""},
    };
    for (const auto& c : cases) {
        // A capture per row keeps the error count from adding up across the rows.
        CScopedLogCapture log;
        const BaseGraphics graph = ReadObject(file, c.name);
        EXPECT_EQ(graph.texture, c.texture) << c.name;
        EXPECT_EQ(graph.animation_file, c.animation) << c.name;
        // An empty expected name marks a refusal, and each refusal must log exactly one error:
        // dotted expects none, while climbing, absolute and drive expect two each.
        const size_t refused = size_t(!*c.texture) + size_t(!*c.animation);
        EXPECT_EQ(log.CountAt(LOG_ERROR), refused) << c.name;
    }
    // Reading climbing again checks the text of both errors: the refused name, the fixture path,
    // and the element and attribute that hold it.
    CScopedLogCapture log;
    ReadObject(file, "climbing");
    EXPECT_TRUE(log.Contains("Error: the name '..\\\\outside\\\\hero.tga' leaves the content folder, named by '" +
                             fixture + "' <graphics> texture"));
    EXPECT_TRUE(log.Contains("Error: the name 'Textures\\\\..\\\\..\\\\hero.xml' leaves the content folder, "
                             "named by '" + fixture + "' <animation> file"));
}

// Sizes below zero but inside the range are not cut. The width -1 and height -2 are kept, and each
// raises one failed-assert line logged at warning level, width first.
TEST(BaseGraphics, NegativeSizesAreReportedAndKept)
{
    const CXMLFile file(test_support::Fixture("content/graphics.xml").string());
    CScopedLogCapture log;
    const BaseGraphics graph = ReadObject(file, "negative");
    EXPECT_EQ(graph.width, -1);
    EXPECT_EQ(graph.height, -2);
    // Exactly two entries, so the read logs nothing else.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_NE(log.Entries()[0].text.find("Assert failed: 'graph.width >= 0'"), std::string::npos);
    EXPECT_NE(log.Entries()[1].text.find("Assert failed: 'graph.height >= 0'"), std::string::npos);
    EXPECT_EQ(log.CountAt(LOG_WARNING), 2u);
}

// Runs the reader over every cursor in the shipped mouse settings; the ASSERT_GE keeps an empty
// list from passing without checking anything.
TEST(BaseGraphics, ShippedCursorsDescribeTheirPictures)
{
    const CXMLFile file(test_support::ShippedData("Settings/Mouse.xml").string());
    const CXMLNodeList cursors = file.SelectNodes("//Mouse/Cursor");
    ASSERT_GE(cursors.GetCount(), 1);
    for (int i = 0; i < cursors.GetCount(); ++i) {
        const BaseGraphics graph = ReadBaseGraphics(cursors[i]);
        EXPECT_FALSE(graph.texture.empty()) << i;
        EXPECT_GT(graph.width, 0) << i;
        EXPECT_GT(graph.tex_rect.Width(), 0.0f) << i;
    }
}
