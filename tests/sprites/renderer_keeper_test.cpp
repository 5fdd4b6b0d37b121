// The renderer cache on the recording device: one batch per name with use
// counts, spellings of one path, drawing order, and objects left registered
// in batches that the cache deletes.
#include "sprites/renderer_keeper.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "recording_rig.h"
#include "sprites/2d_object.h"
#include "sprites/texture.h"

namespace {

class KeeperTest : public RecordingRig {
protected:
    const std::string _picture = Texture("Textures/Common/128.tga");
    const std::string _square = Texture("Textures/Common/square.tga");
};

} // namespace

TEST_F(KeeperTest, OneBatchPerNameLivesUntilItsLastRelease)
{
    CRendererKeeper keeper;
    CTexturedRectsList* first = keeper.GetRenderer(_picture);
    EXPECT_EQ(keeper.GetRenderer(_picture), first);
    EXPECT_EQ(keeper.GetCount(), 1u);

    CTexturedRectsList stranger;
    EXPECT_FALSE(keeper.ReleaseRenderer(&stranger));
    EXPECT_FALSE(keeper.ReleaseRenderer(nullptr));
    EXPECT_TRUE(keeper.ReleaseRenderer(first));
    EXPECT_EQ(keeper.GetCount(), 1u);
    EXPECT_TRUE(keeper.ReleaseRenderer(first));
    EXPECT_EQ(keeper.GetCount(), 0u);
    EXPECT_FALSE(keeper.ReleaseRenderer(first));
}

TEST_F(KeeperTest, SpellingsOfOnePathGiveBatchesOverOneTexture)
{
    CRendererKeeper keeper;
    std::string other_spelling = _picture;
    std::replace(other_spelling.begin(), other_spelling.end(), '/', '\\');
    CTexturedRectsList* a = keeper.GetRenderer(_picture);
    CTexturedRectsList* b = keeper.GetRenderer(other_spelling);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetTexture(), b->GetTexture());
    EXPECT_TRUE(a->HasTexture());
}

TEST_F(KeeperTest, RenderAllDrawsInFirstRequestOrderShadowsBeforeObjects)
{
    CRendererKeeper keeper;
    C2DObject ship, rock, ship_wing;
    ship.SetRectTex(10, 0, 8, 8, FLOAT_RECT(0, 0, 8, 8));
    rock.SetRectTex(20, 0, 8, 8, FLOAT_RECT(0, 0, 8, 8));
    ship_wing.SetRectTex(30, 0, 8, 8, FLOAT_RECT(0, 0, 8, 8));
    CTexturedRectsList* squares = keeper.GetRenderer(_square);
    ship.SetSharedRenderer(squares);
    rock.SetSharedRenderer(keeper.GetRenderer(_picture));
    ship_wing.EnableShadow();
    ship_wing.SetSharedRenderer(keeper.GetRenderer(_square));

    const auto& draws = DrawnBy([&] { keeper.RenderAll(); });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture, squares->GetTexture()->GetD3DTexture().get());
    EXPECT_EQ(QuadLefts(draws[0]), (std::vector<float>{10, 37, 30}));
    EXPECT_EQ(QuadLefts(draws[1]), (std::vector<float>{20}));
}

// Batches deleted under objects that are still registered cut them off: the
// objects draw nothing and never reach the freed batch again (the sanitizer
// build reports any use of freed memory here).
TEST_F(KeeperTest, DeletedBatchesCutOffTheirObjects)
{
    auto keeper = std::make_unique<CRendererKeeper>();
    C2DObject a, b, c;
    for (C2DObject* object : {&a, &b, &c}) {
        object->SetRectTex(0, 0, 8, 8, FLOAT_RECT(0, 0, 8, 8));
        object->EnableShadow();
    }
    CTexturedRectsList* released = keeper->GetRenderer(_square);
    a.SetSharedRenderer(released);
    b.SetSharedRenderer(keeper->GetRenderer(_picture));
    keeper->GetRenderer(_picture);
    c.SetSharedRenderer(keeper->GetRenderer(_picture));

    keeper->ReleaseRenderer(released);
    EXPECT_EQ(a.GetRenderer(), nullptr);
    EXPECT_NE(b.GetRenderer(), nullptr);
    keeper->ReleaseAll();
    keeper.reset();
    for (C2DObject* object : {&a, &b, &c}) {
        EXPECT_EQ(object->GetRenderer(), nullptr);
        EXPECT_TRUE(object->IsRendererShared());
        EXPECT_TRUE(DrawnBy([&] { object->Render(); }).empty());
        object->SetPosition(5, 5);
        object->DisableShadow();
        object->ReleaseRenderer();
    }
    // A new batch takes them in again.
    CTexturedRectsList batch;
    batch.LoadTexture(_square.c_str());
    a.SetSharedRenderer(&batch);
    EXPECT_EQ(QuadLefts(DrawnBy([&] { a.Render(); }).at(0)), (std::vector<float>{5}));
}
