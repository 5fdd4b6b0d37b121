// A static screen read from its node and drawn on the recording device:
// pictures first, labels over them, unknown objects ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/static_screen.h"
#include "engine/xml_file.h"
#include "menu_rig.h"

namespace {

class StaticScreen : public menu_test::MenuRig {
protected:
    CXMLNode Node(const std::string& objects)
    {
        _file = std::make_unique<CXMLFile>();
        std::ofstream(_path) << "<Screen>" << objects << "</Screen>";
        EXPECT_TRUE(_file->TryLoad(_path.string()));
        return _file->SelectNode("/Screen");
    }
    // The drawn quads' extents, in drawing order: (width, height) of each.
    std::vector<std::pair<float, float>> Extents(const platform::RecordedDraw& draw)
    {
        std::vector<std::pair<float, float>> quads;
        for (size_t i = 0; i + 3 < draw.vertices.size(); i += 4) {
            float l = 1e9f, r = -1e9f, t = 1e9f, b = -1e9f;
            for (size_t v = i; v < i + 4; ++v) {
                l = std::min(l, draw.vertices[v].x);
                r = std::max(r, draw.vertices[v].x);
                t = std::min(t, draw.vertices[v].y);
                b = std::max(b, draw.vertices[v].y);
            }
            quads.emplace_back(r - l, b - t);
        }
        return quads;
    }

    test_support::TempDir _folder;
    std::filesystem::path _path = _folder.Path() / "screen.xml";
    std::unique_ptr<CXMLFile> _file;
};

TEST_F(StaticScreen, PicturesThenLabelsAndUnknownObjectsSkipped)
{
    CStaticScreen screen;
    screen.Load(Node(R"(<Object type="label" text="MissionTitle" pos_x="400" pos_y="40"/>
        <Object type="button" text="ButtonOk"/>
        <Object type="image" texture="Textures\Menu\missions.png" width="64" height="32" pos_x="100" pos_y="120" angle="90"/>)"));
    EXPECT_EQ(screen.GetSpriteCount(), 1u);
    ASSERT_EQ(screen.GetDesc().labels.size(), 1u);
    EXPECT_EQ(screen.GetDesc().labels[0].pos.x, 400.0f);

    FrameOf([&] { screen.Render(); });
    const auto& draws = Device().Draws();
    ASSERT_GE(draws.size(), 2u);
    // The picture first, turned a quarter: 32 wide and 64 tall on the screen.
    const auto picture = Extents(draws[0]);
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_NEAR(picture[0].first, 32.0f, 0.01f);
    EXPECT_NEAR(picture[0].second, 64.0f, 0.01f);
    // Then the label's letters, over it.
    EXPECT_GT(Extents(draws.back()).size(), 3u);

    const size_t drawn = draws.size();
    screen.Release();
    FrameOf([&] { screen.Render(); });
    EXPECT_EQ(Device().Draws().size(), drawn - 1) << "released pictures are not drawn";
}

TEST_F(StaticScreen, NodeWithoutObjectsDrawsNothing)
{
    CStaticScreen screen;
    screen.Load(Node(""));
    FrameOf([&] { screen.Render(); });
    EXPECT_TRUE(Device().Draws().empty());
}

} // namespace
