// The content fuzzer's rewrites of structure and names: what each kind of
// record does to a shipped file, and that a copy is restored between inputs.
#include "fuzz/content_mutation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using content_fuzz::CContentCopy;
using content_fuzz::KindOf;
using content_fuzz::Operation;
using content_fuzz::Rewrite;

// Counts occurrences that do not overlap, because each search resumes past the end of the last
// match. For example, "aa" in "aaaa" is found at 0 and 2, so the count is 2.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Reads the whole file as raw bytes into one string. Binary mode leaves line endings as they are,
// so offsets in the text match offsets in the file.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture shares one content copy and its scratch directory across every test in the suite.
// Any test that writes into the copy must restore it with an empty Apply, or later tests see
// altered files.
class ContentMutation : public testing::Test {
protected:
    // One copy of the shipped content (about 10 MB) for the suite.
    static void SetUpTestSuite()
    {
        // The scratch directory is made before the copy that lives in it.
        scratch = std::make_unique<test_support::TempDir>();
        copy = std::make_unique<CContentCopy>();
        ASSERT_TRUE(copy->Create(VANTREL_DATA_DIR, scratch->Path()));
    }
    static void TearDownTestSuite()
    {
        // The copy is released before its directory, the reverse of creation order.
        copy.reset();
        scratch.reset();
    }

    // The index of the first item in `list` whose text follows `before`.
    static uint16_t ItemAfter(const std::string& file, const std::vector<std::pair<size_t, size_t>>& list,
                              const std::string& before)
    {
        // Reads the shipped original, not the copy, so the item offsets in `list` are positions in
        // the unmodified text.
        const std::string original = ReadFile(VANTREL_DATA_DIR + ("/" + file));
        for (size_t i = 0; i < list.size(); ++i) {
            const size_t at = list[i].first;
            // The size check keeps the subtraction from wrapping below zero for an item near the
            // start of the file. For example, an item at offset 10 with a 7-character `before`
            // compares bytes 3 to 9 of the original.
            if (at >= before.size() && original.compare(at - before.size(), before.size(), before) == 0)
                return uint16_t(i);
        }
        // After recording the failure, item 0 is returned, so the test runs on and may report
        // further mismatches.
        ADD_FAILURE() << "nothing after " << before << " in " << file;
        return 0;
    }

    static Rewrite Record(const std::string& file, Operation operation, uint16_t item, uint32_t payload)
    {
        // The file's index is narrowed to eight bits to fit the record's file field.
        return Rewrite{uint8_t(copy->FileIndex(file)), item, KindOf(operation), payload};
    }

    static inline std::unique_ptr<test_support::TempDir> scratch;
    static inline std::unique_ptr<CContentCopy> copy;
};

TEST_F(ContentMutation, RecordsRewriteElementsListsAndNames)
{
    const std::string curve = "Curves/cv_appear_top.xml";
    const std::string enemies = "Settings/Enemies.xml";
    const std::string level = "Levels/Episode_0/Level_0.xml";
    // The step count is taken from the shipped text, so the expectations follow whatever the curve
    // file holds.
    const std::string curve_text = ReadFile(std::string(VANTREL_DATA_DIR) + "/" + curve);
    const size_t steps = Count(curve_text, "<Pt ");
    ASSERT_GT(steps, 2u);
    // Items are found by the text that comes before them rather than by fixed indices, so a
    // reordered shipped file still yields the intended number, list and name.
    const uint16_t first_step = ItemAfter(curve, copy->Items(copy->FileIndex(curve)).numbers, "<Pt x=\"");
    const uint16_t kill_types = ItemAfter(enemies, copy->Items(copy->FileIndex(enemies)).number_lists, "kill_types=\"");
    const uint16_t curve_name = ItemAfter(level, copy->Items(copy->FileIndex(level)).names, "curve=\"");
    // The element items of the curve file: Curve, Pts, then the steps.
    const uint16_t a_step = 2;

    const struct {
        const char* what;
        std::string file;
        std::vector<Rewrite> records;
        std::function<void(const std::string& text)> check;
    } cases[] = {
        {"a number as before (kind 0: an extreme)", curve, {Record(curve, Operation::Number, first_step, 3)},
         [](const std::string& text) { EXPECT_NE(text.find("<Pt x=\"2147483647\""), std::string::npos); }},
        {"an element repeated 20000 times", curve, {Record(curve, Operation::RepeatElement, a_step, 6)},
         [steps](const std::string& text) { EXPECT_EQ(Count(text, "<Pt "), steps + 19999); }},
        {"an element removed", curve, {Record(curve, Operation::RemoveElement, a_step, 0)},
         [steps](const std::string& text) { EXPECT_EQ(Count(text, "<Pt "), steps - 1); }},
        {"a list emptied", curve, {Record(curve, Operation::EmptyList, a_step, 0)},
         [](const std::string& text) {
             EXPECT_EQ(Count(text, "<Pt "), 0u);
             // Emptying a list removes every step but keeps the enclosing Pts element, now with no
             // children.
             EXPECT_NE(text.find("<Pts></Pts>"), std::string::npos);
         }},
        {"a number list lengthened 100 times", enemies, {Record(enemies, Operation::LengthenNumbers, kill_types, 3)},
         [](const std::string& text) {
             const size_t at = text.find("kill_types=\"");
             // The offset 12 is the length of `kill_types="`. The value runs from there to the
             // next quote.
             const std::string value = text.substr(at + 12, text.find('"', at + 12) - at - 12);
             // A list of 100 numbers with single separating spaces holds 99 spaces.
             EXPECT_EQ(Count(value, " ") + 1, 100u) << value.substr(0, 40);
         }},
        {"a number list emptied", enemies, {Record(enemies, Operation::EmptyNumbers, kill_types, 0)},
         [](const std::string& text) { EXPECT_NE(text.find("kill_types=\"\""), std::string::npos); }},
        {"a curve name made \"..\"", level, {Record(level, Operation::HostileName, curve_name, 2)},
         [](const std::string& text) { EXPECT_NE(text.find("curve=\"..\""), std::string::npos); }},
        {"a curve name made very long", level, {Record(level, Operation::HostileName, curve_name, 7)},
         [](const std::string& text) { EXPECT_NE(text.find("curve=\"" + std::string(20000, 'b') + ".xml\""), std::string::npos); }},
        {"a curve name made non-ASCII", level, {Record(level, Operation::HostileName, curve_name, 8)},
         [](const std::string& text) { EXPECT_NE(text.find("curve=\"\xD0\x9A\xD1\x80"), std::string::npos); }},
        {"a curve name made empty", level, {Record(level, Operation::HostileName, curve_name, 0)},
         [](const std::string& text) { EXPECT_NE(text.find("curve=\"\""), std::string::npos); }},
        {"records that overlap: the first one holds", curve,
         {Record(curve, Operation::RemoveElement, a_step, 0), Record(curve, Operation::Number, first_step, 3)},
         [steps](const std::string& text) {
             EXPECT_EQ(Count(text, "<Pt "), steps - 1);
             // The removed step is the one that holds the first number, so the later Number record
             // has nothing left to change and the extreme value never appears.
             EXPECT_EQ(text.find("2147483647"), std::string::npos);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case asks for the rewritten text of its one file, built from that case's records
        // alone.
        c.check(copy->RewrittenText(copy->FileIndex(c.file), c.records));
    }
}

TEST_F(ContentMutation, ApplyWritesTheRewritesAndRestoresThemForTheNextInput)
{
    const std::string curve = "Curves/cv_appear_top.xml";
    const std::filesystem::path written = copy->Root() / curve;
    const std::string original = ReadFile(written);
    // Apply writes into the copy's root, the directory the check reads back.
    copy->Apply({Record(curve, Operation::EmptyList, 2, 0)});
    EXPECT_EQ(Count(ReadFile(written), "<Pt "), 0u);
    // An empty set of records returns every rewritten file to its original bytes.
    copy->Apply({});
    EXPECT_EQ(ReadFile(written), original);
}

TEST_F(ContentMutation, SwappedNameIsAnotherNameOfTheSameFile)
{
    const std::string level = "Levels/Episode_0/Level_0.xml";
    const content_fuzz::XmlItems& items = copy->Items(copy->FileIndex(level));
    const std::string original = ReadFile(std::string(VANTREL_DATA_DIR) + "/" + level);
    const uint16_t curve_name = ItemAfter(level, items.names, "curve=\"");
    for (uint32_t other = 0; other < 5; ++other) {
        // The payload picks the replacement by its position among the file's names, wrapped by the
        // name count. For example, 4 with three names picks name 1.
        const std::string text = copy->RewrittenText(copy->FileIndex(level), {Record(level, Operation::SwapName, curve_name, other)});
        const auto [offset, length] = items.names[other % items.names.size()];
        const std::string name = original.substr(offset, length);
        // The replacement is checked at the curve name's original offset. That offset still holds
        // because nothing before the name was rewritten.
        EXPECT_EQ(text.compare(items.names[curve_name].first, name.size(), name), 0) << name;
    }
}

} // namespace
