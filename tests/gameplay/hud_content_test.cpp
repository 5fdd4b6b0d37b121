// The shipped bonus and display content holds together: every bonus type
// the game gives has a description with a turning picture and an outline,
// its page and its sample; every game value has an indicator; every label
// the display prints exists in each language and takes the kind of value
// the display passes it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/xml_file.h"
#include "gameplay/bonus_container.h"
#include "gameplay/game_values.h"
#include "gameplay/hud_fakes.h"
#include "gameplay/info_pager.h"
#include "gui/label_format.h"
#include "sprites/animation.h"
#include "support/test_support.h"

namespace {

// in_content makes the shipped data the working directory for the fixture's lifetime, so the
// relative "Settings\\..." paths below resolve against the shipped files.
class DisplayContent : public testing::Test {
protected:
    test_support::ScopedWorkingDir in_content{test_support::ShippedData("")};

    // Collects each matching node's attribute into a set. Duplicates collapse and nodes without
    // the attribute add "", so a count of 1 below only means "present".
    static std::set<std::string> Attributes(const std::string& file, const std::string& path, const std::string& name)
    {
        std::set<std::string> values;
        CXMLFile xml(file);
        const CXMLNodeList nodes = xml.SelectNodes(path);
        for (int i = 0; i < nodes.GetCount(); ++i)
            values.insert(nodes[i].GetAttribute(name, ""));
        return values;
    }
    // Maps each label's alias to its text. A repeated alias keeps the last text, and a label
    // without an alias is stored under "".
    static std::map<std::string, std::string> Labels(const std::string& file)
    {
        std::map<std::string, std::string> labels;
        CXMLFile xml(file);
        const CXMLNodeList nodes = xml.SelectNodes("//labels/label");
        for (int i = 0; i < nodes.GetCount(); ++i)
            labels[nodes[i].GetAttribute("alias", "")] = nodes[i].GetText();
        return labels;
    }
};

TEST_F(DisplayContent, EveryBonusTypeHasItsPictureOutlinePageAndSample)
{
    CBonusDescTable table;
    ASSERT_TRUE(table.Load(CBonusContainer::kBonusesFile, CBonusContainer::kCurveFile, nullptr));
    hud_test::FakeHud game;
    CInfoPager pager(game, "Settings\\GameScreenPanel.xml");
    const std::set<std::string> samples = Attributes("Settings\\Samples.xml", "//Samples/Sample", "alias");
    // Eleven listed types plus 1 to 4 and 10 to 22 give 28 bonus types to check.
    std::vector<int> types{30, 31, 32, 33, 34, 35, 41, 42, 43, 44, 46};
    for (int t = 1; t <= 4; ++t)
        types.push_back(t);
    for (int t = 10; t <= 22; ++t)
        types.push_back(t);
    for (int type : types) {
        ASSERT_TRUE(table.Has(type)) << type;
        const BonusDesc desc = table.Get(type, 0);
        CAnimation animation;
        ASSERT_TRUE(animation.Load(desc.graphics.animation_file)) << type;
        // More than one frame makes the picture turn, and the polygons are the outline the
        // overview requires.
        EXPECT_GT(animation.GetFrameCount(), 1) << type;
        EXPECT_TRUE(animation.HasPolygons()) << type;
        EXPECT_GT(desc.graphics.width, 0) << type;
        ASSERT_GE(desc.info_page, 0) << type;
        // The ASSERT_GE above stops a negative page from wrapping to a huge unsigned value here.
        // The page must index an existing page of the shipped pager.
        EXPECT_LT(unsigned(desc.info_page), pager.GetPageCount()) << type;
        EXPECT_EQ(samples.count(desc.sample_name), 1u) << type;
        // A bonus that turns into another must turn into a type the table has, even one outside
        // this list.
        if (desc.transform_to != BonusDesc::kNone) {
            EXPECT_TRUE(table.Has(desc.transform_to)) << type;
        }
        // Only types from kShield to kExtraCannon must have a positive active time.
        if (type >= CBonusContainer::kShield && type <= CBonusContainer::kExtraCannon) {
            EXPECT_GT(desc.active_time, 0) << type;
        }
    }
    // These samples are looked up by name rather than through a bonus description, so they are
    // checked separately.
    for (const char* alias : {"shield_end_soon", "shield_end", "Num_ctr_upd"})
        EXPECT_EQ(samples.count(alias), 1u) << alias;
}

TEST_F(DisplayContent, EveryGameValueHasAnIndicatorOnThePanelOrAPage)
{
    // The "//" in "//Indicator" matches indicators at any depth under the panel, including those
    // on pager pages.
    const std::set<std::string> shown = Attributes("Settings\\GameScreenPanel.xml", "//GameScreenPanel//Indicator", "src_id");
    for (const std::string& id : hud::SourceIds())
        EXPECT_EQ(shown.count(id), 1u) << id;
}

TEST_F(DisplayContent, EveryLabelExistsInEachLanguageAndTakesTheValueItIsGiven)
{
    // The label of each Text with the kind of value its indicator passes.
    std::vector<std::pair<std::string, GameValue>> uses;
    hud_test::FakeHud game;
    CXMLFile panel("Settings\\GameScreenPanel.xml");
    const CXMLNodeList indicators = panel.SelectNodes("//GameScreenPanel//Indicator");
    // Guards against a wrong path selecting nothing, which would let the loops below pass without
    // checking anything.
    ASSERT_GT(indicators.GetCount(), 40);
    for (int i = 0; i < indicators.GetCount(); ++i) {
        const std::string id = indicators[i].GetAttribute("src_id", "");
        const CXMLNodeList texts = indicators[i].SelectNodes("State/Text");
        // Each Text label is paired with the value its indicator's source id yields. Only the
        // value's kind matters for the format check below.
        for (int k = 0; k < texts.GetCount(); ++k)
            uses.emplace_back(texts[k].GetAttribute("label", ""), hud::GetGameValue(game, id));
    }
    // Dialog captions are checked with an int 0 argument, and empty captions are skipped.
    for (const std::string& caption : Attributes("Settings\\Dialogs.xml", "//Dialogs/GameDialog/Control", "caption"))
        if (!caption.empty())
            uses.emplace_back(caption, 0);
    ASSERT_GT(uses.size(), 40u);
    for (const char* file : {"Settings\\Labels_en.xml", "Settings\\Labels_ru.xml"}) {
        const std::map<std::string, std::string> labels = Labels(file);
        // Each alias must exist in both language files, or the test stops at that file.
        for (const auto& [alias, value] : uses) {
            const auto found = labels.find(alias);
            ASSERT_NE(found, labels.end()) << alias << " in " << file;
            // std::visit turns whichever alternative the GameValue holds into one CLabelArg.
            // FormatLabel must then report complete with that single argument, so the label's
            // placeholders must accept that kind of value.
            const CLabelArg arg = std::visit([](const auto& v) { return CLabelArg(v); }, value);
            EXPECT_TRUE(FormatLabel(found->second, std::span<const CLabelArg>(&arg, 1)).complete)
                << alias << " in " << file;
        }
    }
}

} // namespace
