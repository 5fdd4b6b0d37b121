// Lists of the description files past their caps: every reader keeps the
// first items up to its cap and says once in the log which list it cut, and
// a list within its cap is kept whole without a line.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "enemies/troop_descr.h"
#include "enemies/unit_factory.h"
#include "engine/curve.h"
#include "engine/xml_file.h"
#include "game_rig.h"
#include "gameplay/background_desc.h"
#include "gameplay/level_loader.h"
#include "sprites/animation.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "weapons/content_limits.h"

using namespace game_test;

namespace {

// Joins count copies with the separator only between them. For example, Repeat("1 2", 3, " ")
// gives "1 2 1 2 1 2", and a count of 0 gives "".
std::string Repeat(const std::string& item, int count, const std::string& separator = "")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? separator : "") + item;
    return text;
}

// A troop of one unit that reads, with `inner` added inside it.
std::string Troop(const std::string& inner = "")
{
    // One start pair, one formation pair and one attack delay: every part a one-unit troop needs
    // so that it reads.
    return R"(<Troop unit_count="1"><Appear start_points="0 0"/><Arranges><Arrange points="0 0"/></Arranges>)"
           R"(<Attack delays="0"/>)" +
           inner + "</Troop>";
}

// cap is the number of items the reader must keep from any longer list.
struct ListCase {
    const char* name;
    int cap;
    // The file's text with `count` items in the list.
    std::function<std::string(int count)> text;
    // How many items the reader kept from the file at `path`.
    std::function<int(const std::string& path)> kept;
    // The start of the warning's place, as the reader names it.
    const char* where;
};

// The same set-up as the level tests, plus a folder for the list file that each case writes.
class ListCaps : public testing::Test {
protected:
    test_support::ScopedDataHome home;
    test_support::ScopedWorkingDir content{test_support::Fixture("levels")};
    Journal journal;
    FakeScreens screens{journal};
    CLevelLoader loader{&screens};
    test_support::TempDir dir;
};

TEST_F(ListCaps, ReadersKeepTheFirstItemsUpToTheirCapWithOneWarning)
{
    using namespace content_limits;
    // LoadLevel's result is not checked: only the length of the list that was read matters here.
    const auto level = [this](const std::string& path) {
        CLevelDescr out;
        loader.LoadLevel(path, out);
        return out;
    };
    // Reads the file's Troop element directly, without a level around it.
    const auto troop = [](const std::string& path) {
        const CXMLFile file(path);
        CTroopDescr out;
        ReadTroopDescr(file.SelectNode("//Troop"), out);
        return out;
    };
    const ListCase cases[] = {
        {"curve steps become path points", 2048,
         [](int n) { return "<Curve><Pts>" + Repeat(R"(<Pt x="1" y="2"/>)", n) + "</Pts></Curve>"; },
         [](const std::string& path) {
             // The kept count is the built path's point count, so BuildPath must run after Load.
             CCurve curve;
             curve.Load(path);
             curve.BuildPath(0, 0);
             return curve.GetPathPointCount();
         },
         "//Curve/Pts/Pt lists"},
        {"animation frames", 1024,
         [](int n) {
             return R"(<Animation texture="t.tga">)" + Repeat(R"(<Frame tex_rect="0 0 4 4"/>)", n) +
                    "</Animation>";
         },
         [](const std::string& path) {
             CAnimation animation;
             animation.Load(path);
             return animation.GetFrameCount();
         },
         "//Animation/Frame lists"},
        {"polygon corners of a frame", 64,
         [](int n) {
             // The poly attribute starts with its corner count n, followed by n x-y pairs.
             return R"(<Animation texture="t.tga"><Frame tex_rect="0 0 4 4" poly=")" + std::to_string(n) + " " +
                    Repeat("1 2", n, " ") + R"("/></Animation>)";
         },
         [](const std::string& path) {
             CAnimation animation;
             animation.Load(path);
             return int(animation.GetFrames().at(0).polygon.GetVertexCount());
         },
         "<Frame> poly lists"},
        {"unit types a mine destroys", kMaxKillTypes,
         [](int n) { return R"(<Unit kill_types=")" + Repeat("3", n, ", ") + R"("/>)"; },
         [](const std::string& path) {
             const CXMLFile file(path);
             MineUnitDesc mine;
             ReadKindDesc(file.SelectNode("/Unit"), mine);
             return int(mine.kill_types.size());
         },
         "<Unit> kill_types lists"},
        {"parts of a complex unit", kMaxParts,
         [](int n) {
             return R"(<Unit><Parts basis_index="0">)" + Repeat("<Part/>", n) + "</Parts></Unit>";
         },
         [](const std::string& path) {
             const CXMLFile file(path);
             ComplexUnitDesc complex;
             ReadKindDesc(file.SelectNode("/Unit"), complex);
             return int(complex.parts.size());
         },
         "<Unit> Parts/Part lists"},
        {"troops of a level", kMaxTroops,
         [](int n) { return "<Level><EnemyTroops>" + Repeat(Troop(), n) + "</EnemyTroops></Level>"; },
         [&level](const std::string& path) { return int(level(path).troops.size()); },
         "//Level/EnemyTroops/Troop lists"},
        {"tiles of a background layer", kMaxLayerTiles,
         [](int n) {
             return R"(<Level><Background><Layer>)" + Repeat(R"(<Tile group_id="0" id="0"/>)", n) +
                    "</Layer></Background></Level>";
         },
         [&level](const std::string& path) { return int(level(path).background.layers.at(0).tiles.size()); },
         "<Layer> Tile lists"},
        {"layers of a background", kMaxBackgroundLayers,
         [](int n) { return "<Level><Background>" + Repeat("<Layer/>", n) + "</Background></Level>"; },
         [&level](const std::string& path) { return int(level(path).background.layers.size()); },
         "<Background> Layer lists"},
        {"formation places of a troop", kMaxArranges,
         [](int n) {
             return R"(<Troop unit_count="1"><Appear/><Arranges>)" + Repeat(R"(<Arrange points="0 0"/>)", n) +
                    R"(</Arranges><Attack delays="0"/></Troop>)";
         },
         [&troop](const std::string& path) { return troop(path).arrange_count; },
         "<Troop> Arranges/Arrange lists"},
        {"timed states of a troop", kMaxStates,
         [](int n) {
             // Each state gets its own time, 0 to n-1, so that the map keyed by time holds n
             // entries and none collapse.
             std::string states;
             for (int i = 0; i < n; ++i)
                 states += R"(<State time=")" + std::to_string(i) + R"(" id="S"/>)";
             return Troop("<StateMap>" + states + "</StateMap>");
         },
         [&troop](const std::string& path) { return int(troop(path).StateMap.size()); },
         "<Troop> StateMap/State lists"},
        {"cannons of a troop's phase", kMaxPhaseCannons,
         [](int n) { return Troop(R"(<Cannons attack=")" + Repeat("1", n, " ") + R"("/>)"); },
         [&troop](const std::string& path) { return int(troop(path).cannons_attack.size()); },
         "<Cannons> attack lists"},
        {"anxious music channels", 128,
         [](int n) { return R"(<Level><Music><Normal anxious_channels=")" + Repeat("2", n, ",") + R"("/></Music></Level>)"; },
         [&level](const std::string& path) { return int(level(path).anxious_channels.size()); },
         "<Normal> anxious_channels lists"},
    };
    // Each list is tried at exactly its cap, one past it and three times it. At all three counts,
    // exactly cap items must be kept.
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.Path() / "list.xml").string();
        for (const int count : {c.cap, c.cap + 1, 3 * c.cap}) {
            SCOPED_TRACE(count);
            std::ofstream(path, std::ios::trunc) << c.text(count);
            CScopedLogCapture log;
            EXPECT_EQ(c.kept(path), c.cap);
            // For example, 65 poly corners give "<Frame> poly lists 65 items, more than 64; the
            // first 64 are kept".
            const std::string line = std::string(c.where) + " " + std::to_string(count) + " items, more than " +
                                     std::to_string(c.cap) + "; the first " + std::to_string(c.cap) + " are kept";
            if (count == c.cap) {
                EXPECT_FALSE(log.Contains(" items, more than ")) << "a list within its cap is kept without a line";
            } else {
                EXPECT_TRUE(log.Contains(line)) << line;
                // Counts the matching lines, so that a reader warning once for each extra item
                // would fail with more than one.
                size_t lines = 0;
                for (const CScopedLogCapture::Entry& entry : log.Entries())
                    lines += entry.text.find(" items, more than ") != std::string::npos ? 1 : 0;
                EXPECT_EQ(lines, 1u) << "one line a list";
            }
        }
    }
}

} // namespace
