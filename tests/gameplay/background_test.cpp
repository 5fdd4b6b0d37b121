// Background layers on the recording device, with the shipped tile and crater
// catalogues (tile sizes set by the tiles themselves): scrolling, wrapping
// through the copy, finishing, coming into play late with catch-up, the
// alpha pulse, low and high groups with their depths and draws, emitter
// tiles, refused tiles and craters.
#include "gameplay/background.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine_helpers.h"
#include "support/log_capture.h"
#include "engine/xml_file.h"
#include "sprites/recording_rig.h"
#include "weapons/explosion_manager.h"

namespace {

// Emitters lent by a stand-in manager that keeps their positions.
class EmitterJournal final : public explosion::IExplosionManager {
public:
    // Effect calls the tests never check do nothing here; only the emitter bookkeeping and
    // RenderEmitter leave a record.
    void Clear() override {}
    void CreateExplosion(const char*, float, float) override {}
    void Update() override {}
    // Ids are indices into the parallel vectors, so the first emitter lent gets id 0, which the
    // emitter tests rely on when they read positions[0] and live[0].
    explosion::EmitterId AddEmitter(const char* name, float x, float y) override
    {
        names.push_back(name);
        positions.push_back({x, y});
        live.push_back(true);
        return explosion::EmitterId(positions.size() - 1);
    }
    // Ids it does not know are ignored, as the manager ignores them.
    void SetEmitterPos(explosion::EmitterId id, float x, float y) override
    {
        if (id < positions.size())
            positions[id] = {x, y};
    }
    void MoveEmitter(explosion::EmitterId id, float dx, float dy) override
    {
        if (id < positions.size())
            positions[id] += CVector(dx, dy);
    }
    // Goes through EmitterExists, so a removed emitter reports no position, although SetEmitterPos
    // and MoveEmitter still change its stored one.
    bool GetEmitterPos(explosion::EmitterId id, float& x, float& y) override
    {
        if (!EmitterExists(id))
            return false;
        x = positions.at(id).x;
        y = positions.at(id).y;
        return true;
    }
    bool EmitterExists(explosion::EmitterId id) override { return id < live.size() && live[id]; }
    // Marks the emitter dead but keeps its slot, so ids stay stable and a test can still read
    // live[id] afterwards; at() throws on an id never handed out.
    void RemoveEmitter(explosion::EmitterId id) override { live.at(id) = false; }
    void RenderEmitters(const std::vector<explosion::EmitterId>&) override {}
    void RenderEmitter(explosion::EmitterId id) override { rendered.push_back(id); }
    // True for every id this journal ever handed out, removed or not, whereas EmitterExists also
    // needs the emitter to be live.
    bool IsLentHere(explosion::EmitterId id) const override { return id < live.size(); }

    // Parallel vectors indexed by emitter id; rendered keeps each RenderEmitter call in order,
    // repeats included.
    std::vector<std::string> names;
    std::vector<CVector> positions;
    std::vector<bool> live;
    std::vector<explosion::EmitterId> rendered;
};

// Tile catalogue entries of the shipped TileBase.xml the tests use.
constexpr int kGroundGroup = 0;
constexpr int kDetailGroup = 2;
constexpr int kCloudGroup = 3;
constexpr int kEmitterGroup = 4;

// activates_at is the background tick at which the tile comes into play, and cycles is its number
// of passes; 9999 keeps ordinary tests from ever running out.
BackLayerObjectDesc Tile(int group, int id, int activates_at = 0, int cycles = 9999)
{
    BackLayerObjectDesc tile;
    tile.group_id = group;
    tile.id = id;
    tile.activates_at = activates_at;
    tile.cycles = cycles;
    return tile;
}

// A 64 x 32 tile (the larger side is 64).
BackLayerObjectDesc Tile64x32(int activates_at = 0, int cycles = 9999)
{
    // Width and height are set on the description; the scrolling traces below use 64 as the side,
    // e.g. the jump edge 600 + 64.
    BackLayerObjectDesc tile = Tile(kDetailGroup, 0, activates_at, cycles);
    tile.width = 64;
    tile.height = 32;
    return tile;
}

// top_layer 1 puts the single layer in the low group, which is the one Run() advances and Object()
// reads first.
BackgroundDesc OneLayer(std::vector<BackLayerObjectDesc> tiles, float speed, bool horizontal = false,
                        FLOAT_RECT area = FLOAT_RECT(0, 0, 800, 600))
{
    BackgroundDesc desc;
    desc.top_layer = 1;
    desc.bounds_rect = area;
    BackLayerDesc layer;
    layer.tiles = std::move(tiles);
    layer.speed = speed;
    layer.horizontal = horizontal ? 1 : 0;
    desc.layers.push_back(layer);
    return desc;
}

// Each test runs in the shipped data folder so Settings\\TileBase.xml and its textures load; the
// background gets its explosion manager through a callback that returns this test's journal.
class BackgroundTest : public RecordingRig {
protected:
    test_support::ScopedWorkingDir data{test_support::ShippedData("")};
    EmitterJournal emitters;
    CBackground background{[this] { return &emitters; }};

    const CBackLayerObject& Object(size_t index = 0, size_t layer = 0) const
    {
        // Falls back to the high group when there are no low layers, so the same helper also
        // serves backgrounds that are all high.
        const auto& layers = background.GetLowLayers().empty() ? background.GetHighLayers() : background.GetLowLayers();
        return *layers.at(layer)->GetObjects().at(index);
    }
    float Top(size_t index = 0) const { return Object(index).GetSprite()->GetY(); }
    float Left(size_t index = 0) const { return Object(index).GetSprite()->GetX(); }
    // Advances the low layers `ticks` times (the tick itself only matters
    // for tiles that are waiting).
    void Run(int ticks, int tick = 0)
    {
        for (int i = 0; i < ticks; ++i)
            background.RenderLowLayers(true, tick);
    }
};

} // namespace

TEST_F(BackgroundTest, VerticalTileScrollsWrapsThroughItsCopyAndJumpsBack)
{
    // Speed 2 moves the tile 2 pixels a frame, so after n further frames its top is -62 + 2n.
    background.Create(OneLayer({Tile64x32()}, 2.0f), 0);
    // Created at -64 and advanced once by Create.
    EXPECT_EQ(Top(), -62.0f);
    EXPECT_EQ(Object().GetWrapCopy(), nullptr);
    Run(299); // top at 536: the pass has not ended yet
    EXPECT_EQ(Top(), 536.0f);
    EXPECT_EQ(Object().GetWrapCopy(), nullptr);
    Run(1); // 538 > 600 - 64: the copy shows 600 higher
    ASSERT_NE(Object().GetWrapCopy(), nullptr);
    EXPECT_EQ(Object().GetWrapCopy()->GetY(), -62.0f);
    // 9998 is cycles minus one, as the catch-up cases show at creation; only the jump below takes
    // a further pass off.
    EXPECT_EQ(Object().GetRemainingPasses(), 9998);
    Run(63); // 664: not past the jump edge yet
    EXPECT_EQ(Top(), 664.0f);
    Run(1); // 666 > 600 + 64: back to the copy's place, one pass less
    EXPECT_EQ(Top(), 66.0f);
    EXPECT_EQ(Object().GetWrapCopy(), nullptr);
    EXPECT_EQ(Object().GetRemainingPasses(), 9997);
}

TEST_F(BackgroundTest, HorizontalTileScrollsLeftAndWrapsToTheRight)
{
    // Horizontal tiles start at the right edge, 800, and Create's first step leaves them at 798,
    // moving left 2 a frame.
    background.Create(OneLayer({Tile64x32()}, 2.0f, true), 0);
    EXPECT_EQ(Left(), 798.0f);
    Run(399); // 0: not left of the area yet
    EXPECT_EQ(Left(), 0.0f);
    // At -2 the tile is left of the area, and the copy appears 800 further right, at 798.
    Run(1);
    ASSERT_NE(Object().GetWrapCopy(), nullptr);
    EXPECT_EQ(Object().GetWrapCopy()->GetX(), 798.0f);
    Run(32); // -66 < 0 - 64: jumps
    EXPECT_EQ(Left(), 734.0f);
    EXPECT_EQ(Object().GetRemainingPasses(), 9997);
}

TEST_F(BackgroundTest, LastPassFinishesBelowTheAreaAndStops)
{
    // One cycle only: the tile finishes when it first goes past the jump edge instead of jumping
    // back.
    background.Create(OneLayer({Tile64x32(0, 1)}, 2.0f), 0);
    Run(364); // top 666: more than 64 below the bottom
    EXPECT_TRUE(Object().IsFinished());
    EXPECT_EQ(Object().GetWrapCopy(), nullptr);
    // A finished tile no longer moves, so ten more frames leave its top where it stopped.
    const float stopped = Top();
    Run(10);
    EXPECT_EQ(Top(), stopped);
}

TEST_F(BackgroundTest, TilesThatCameIntoPlayEarlierStartWhereTheyAreByNow)
{
    struct Case {
        const char* what;
        bool horizontal;
        int activates_at;
        int cycles;
        FLOAT_RECT area;
        int tick;
        float position; // top or left edge before the first update
        bool active;
        bool finished;
        int passes;
    };
    const FLOAT_RECT screen(0, 0, 800, 600);
    // Each case sets the tick, then creates a lone object. Activated at 100 and now at 400, 300
    // ticks at 2 pixels move it 600 down from -64 to 536. Sideways the start is 864, giving 264.
    // At tick 700 from 0 it has gone 1400, to 1336, and 1336 - 1200 = 136.
    const Case cases[] = {
        {"600 pixels further down", false, 100, 9999, screen, 400, 536.0f, true, false, 9998},
        {"600 pixels further left (plus the side)", true, 100, 9999, screen, 400, 264.0f, true, false, 9998},
        {"not yet in play", false, 500, 9999, screen, 400, -64.0f, false, false, 9998},
        {"coming into play at this very tick", false, 400, 9999, screen, 400, -64.0f, false, false, 9998},
        // 1336 is two passes past the jump edge 664: back on its third pass.
        {"on the pass it has reached", false, 0, 3, screen, 700, 136.0f, true, false, 0},
        {"all passes over", false, 0, 1, screen, 700, 1336.0f, true, true, 0},
        {"an area without height counts nothing", false, 100, 9999, FLOAT_RECT(0, 0, 800, 0), 400, -64.0f, false,
         false, 9998},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBackgroundTick(c.tick);
        CRendererKeeper keeper;
        // A catalogue and a renderer keeper of its own let each object be created outside any
        // background.
        CXMLFile catalogue("Settings\\TileBase.xml");
        BackLayerDesc layer;
        layer.speed = 2.0f;
        layer.horizontal = c.horizontal ? 1 : 0;
        CBackLayerObject object;
        ASSERT_TRUE(object.Create(catalogue, &keeper, layer, Tile64x32(c.activates_at, c.cycles), c.area));
        EXPECT_EQ(c.horizontal ? object.GetSprite()->GetX() : object.GetSprite()->GetY(), c.position);
        EXPECT_EQ(object.IsActive(), c.active);
        EXPECT_EQ(object.IsFinished(), c.finished);
        EXPECT_EQ(object.GetRemainingPasses(), c.passes);
        // Releases the sprite made through keeper before the next case creates another.
        object.ReleaseSprite();
    }
}

TEST_F(BackgroundTest, WaitingTileStartsMovingAtItsTick)
{
    background.Create(OneLayer({Tile64x32(10)}, 2.0f), 0);
    // Tick 9 is before activates_at 10, so five frames leave the tile waiting, inactive and
    // unmoved at -64.
    Run(5, 9);
    EXPECT_FALSE(Object().IsActive());
    EXPECT_EQ(Top(), -64.0f);
    // At tick 10 it turns active and takes its first step in that same frame, to -62.
    Run(1, 10);
    EXPECT_TRUE(Object().IsActive());
    EXPECT_EQ(Top(), -62.0f);
}

TEST_F(BackgroundTest, PausedFramesDrawWithoutMoving)
{
    background.Create(OneLayer({Tile64x32()}, 2.0f), 0);
    // With the first argument false the layer is drawn but not advanced, so the top stays where
    // Create left it.
    for (int i = 0; i < 5; ++i)
        background.RenderLowLayers(false, 0);
    EXPECT_EQ(Top(), -62.0f);
}

TEST_F(BackgroundTest, AlphaPulsesBetweenItsBoundsAndTurnsAround)
{
    BackLayerObjectDesc tile = Tile64x32();
    tile.alpha_min = 100;
    tile.alpha_max = 255;
    tile.alpha_speed = 5;
    // Speed 0 keeps the tile still, so only the alpha changes from frame to frame.
    background.Create(OneLayer({tile}, 0.0f), 0);
    std::vector<unsigned> alphas;
    for (int i = 0; i < 80; ++i) {
        // Read before each frame, so alphas[0] is the value straight after Create.
        alphas.push_back(Object().GetSprite()->GetAlpha(0));
        Run(1);
    }
    EXPECT_EQ(alphas.front(), 255u);
    // 95 is one step of 5 below alpha_min 100: the pulse turns only after it has gone past the
    // bound.
    EXPECT_EQ(*std::min_element(alphas.begin(), alphas.end()), 95u);
    EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 255u);
    // Down to the bottom, up to the top again, within the 80 frames.
    const auto bottom = std::min_element(alphas.begin(), alphas.end());
    EXPECT_EQ(*std::max_element(bottom, alphas.end()), 255u);
}

TEST_F(BackgroundTest, TopLayerSplitsLowAndHighGroupsWithTheirDepthsAndOneDrawPerTexture)
{
    BackgroundDesc desc;
    // With four layers, top_layer 2 makes layers 0 and 1 low and layers 2 and 3 high.
    desc.top_layer = 2;
    desc.bounds_rect = FLOAT_RECT(0, 0, 650, 800);
    // Two ground tiles share one texture; the detail tile has another.
    for (int i = 0; i < 4; ++i) {
        BackLayerDesc layer;
        layer.is_static = true;
        layer.tiles = {Tile(kGroundGroup, 0), Tile(kGroundGroup, 1), Tile(kDetailGroup, i)};
        desc.layers.push_back(layer);
    }
    background.Create(desc, 0);
    ASSERT_EQ(background.GetLowLayers().size(), 2u);
    ASSERT_EQ(background.GetHighLayers().size(), 2u);

    // Ground, craters (no quads yet), details.
    const auto& low = DrawnBy([&] { background.RenderLowLayers(true, 0); });
    ASSERT_EQ(low.size(), 2u);
    // Ground texture: two tiles in each of the two low layers give four quads of six vertices, all
    // in one draw.
    EXPECT_EQ(low[0].vertices.size(), 4u * 6u);
    EXPECT_EQ(low[1].vertices.size(), 2u * 6u);
    std::vector<float> depths;
    // Takes the depth of each quad's first vertex, six vertices apart.
    for (const auto& draw : low)
        for (size_t v = 0; v < draw.vertices.size(); v += 6)
            depths.push_back(draw.vertices[v].z);
    // Both low layers give their ground quads the same pair, 0 and 0.001, and both detail quads
    // 0.002, so within the low group depth does not grow with the layer index.
    EXPECT_EQ(depths, (std::vector<float>{0.0f, 0.001f, 0.0f, 0.001f, 0.002f, 0.002f}));

    const auto& high = DrawnBy([&] { background.RenderHighLayers(true, 0); });
    ASSERT_EQ(high.size(), 2u);
    // The high group's first quad starts at depth 0.6.
    EXPECT_EQ(high[0].vertices[0].z, 0.6f);
}

TEST_F(BackgroundTest, WithoutTopLayerEveryLayerIsHighAndCratersAreRefused)
{
    BackgroundDesc desc = OneLayer({Tile64x32()}, 1.0f);
    desc.top_layer = -999;
    background.Create(desc, 0);
    EXPECT_TRUE(background.GetLowLayers().empty());
    EXPECT_EQ(background.GetHighLayers().size(), 1u);
    CScopedLogCapture log;
    // AddCrater needs a low layer; here it logs the failed check and adds nothing to the high
    // layer.
    background.AddCrater(100, 100, 0);
    EXPECT_TRUE(log.Contains("!_layers_low.empty()"));
    EXPECT_EQ(background.GetHighLayers()[0]->GetObjects().size(), 1u);
}

TEST_F(BackgroundTest, TilesMissingFromTheCatalogueAreLoggedAndLeftOut)
{
    CScopedLogCapture log;
    // Unknown groups 99 and -1, and unknown ids 99 and -1 in group 0: each is logged with its own
    // message, and only the 64 x 32 tile is kept.
    background.Create(OneLayer({Tile(99, 0), Tile(kGroundGroup, 99), Tile(-1, 0), Tile(kGroundGroup, -1),
                                Tile64x32()},
                               1.0f),
                      0);
    ASSERT_EQ(background.GetLowLayers()[0]->GetObjects().size(), 1u);
    EXPECT_TRUE(log.Contains("ERROR: Background Tile group_id=99 Doesn't exist!"));
    EXPECT_TRUE(log.Contains("ERROR: Background Tile group_id=0 and id=99 Doesn't exist!"));
    EXPECT_TRUE(log.Contains("ERROR: Background Tile group_id=-1 Doesn't exist!"));
    EXPECT_TRUE(log.Contains("ERROR: Background Tile group_id=0 and id=-1 Doesn't exist!"));
}

TEST_F(BackgroundTest, CratersLieCentredOnTheFirstLowLayerAndScrollWithIt)
{
    // Crater type 3 is used below, so at least four types must be loaded.
    ASSERT_GE(background.GetCraterTypeCount(), 4u);
    background.Create(OneLayer({Tile64x32()}, 2.0f), 0);
    // Centred on the point: 300 - 96 / 2 = 252 and 200 - 64 / 2 = 168.
    background.AddCrater(300, 200, 3);                                       // 96 x 64, upright
    // Types outside the loaded range add nothing, so the layer ends with the tile and one crater.
    background.AddCrater(300, 200, int(background.GetCraterTypeCount()));   // no such type
    background.AddCrater(300, 200, -1);
    const auto& objects = background.GetLowLayers()[0]->GetObjects();
    ASSERT_EQ(objects.size(), 2u);
    const C2DObject* crater = objects[1]->GetSprite();
    EXPECT_EQ(crater->GetX(), 252.0f);
    EXPECT_EQ(crater->GetY(), 168.0f);
    EXPECT_EQ(crater->GetAngle(), 0.0f);
    // Three frames at the layer's speed 2 move the crater from 168 to 174.
    Run(3);
    EXPECT_EQ(crater->GetY(), 174.0f);
    // Gone for good once more than its size below the area.
    Run(300);
    // 174 + 600 = 774, more than 600 + 64.
    EXPECT_TRUE(objects[1]->IsFinished());
}

TEST_F(BackgroundTest, EmitterTilesBorrowMovingEmittersUntilTheyLeaveTheArea)
{
    // Comes into play at tick 5, at x 120.
    BackLayerObjectDesc tile = Tile(kEmitterGroup, 0, 5);
    tile.pos_x = 120;
    background.Create(OneLayer({tile}, 10.0f), 0);
    // A waiting tile borrows nothing yet.
    EXPECT_TRUE(emitters.names.empty());
    Run(1, 5);
    ASSERT_EQ(emitters.names, std::vector<std::string>{"Back_Smoke"});
    // Started at the area's top with no picture size, then moved once.
    EXPECT_EQ(emitters.positions[0].x, 120.0f);
    EXPECT_EQ(emitters.positions[0].y, 10.0f);
    // It is not drawn in the frame it borrowed its emitter.
    EXPECT_EQ(emitters.rendered.size(), 0u);
    Run(1, 6);
    // From the next frame on, the emitter is drawn through the manager by its id.
    EXPECT_EQ(emitters.rendered, std::vector<explosion::EmitterId>{0});
    // 58 frames of 10 take the emitter from 20 to 600.
    Run(58, 7); // at 600: still inside
    EXPECT_TRUE(emitters.live[0]);
    Run(1, 8); // 610 > 600
    EXPECT_FALSE(emitters.live[0]);
}

TEST_F(BackgroundTest, DestroyEmptiesTheBackgroundAndGivesTheEmittersBack)
{
    // Emitter tile 1 activates at tick 0, so its emitter is borrowed during Create.
    background.Create(OneLayer({Tile(kEmitterGroup, 1), Tile64x32()}, 1.0f), 0);
    ASSERT_TRUE(emitters.live.at(0));
    background.Destroy();
    EXPECT_TRUE(background.GetLowLayers().empty());
    EXPECT_FALSE(emitters.live[0]);
    // Nothing is left to draw after Destroy.
    EXPECT_TRUE(DrawnBy([&] { background.RenderLowLayers(true, 0); }).empty());
}

// The manager drops an effect that stopped showing, and a new manager knows
// none of the old one's: a tile whose effect is gone lets it go as the
// normal end of its effect, with nothing in the log.
TEST_F(BackgroundTest, EmitterTileWhoseEffectIsGoneLetsItGoQuietly)
{
    // Each case loses the lent effect in its own way after three normal frames.
    const struct {
        const char* name;
        void (*lose)(EmitterJournal& lent, EmitterJournal*& source, EmitterJournal& fresh);
    } cases[] = {
        {"effect died out", [](EmitterJournal& lent, EmitterJournal*&, EmitterJournal&) { lent.live.at(0) = false; }},
        {"manager made anew", [](EmitterJournal&, EmitterJournal*& source, EmitterJournal& fresh) { source = &fresh; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmitterJournal lent;
        EmitterJournal fresh;
        EmitterJournal* source = &lent;
        // The callback captures source by reference, so changing source redirects the background's
        // later requests.
        CBackground own([&source] { return source; });
        BackLayerObjectDesc tile = Tile(kEmitterGroup, 0);
        tile.pos_x = 120;
        own.Create(OneLayer({tile}, 1.0f), 0);
        for (int i = 0; i < 3; ++i)
            own.RenderLowLayers(true, i);
        // One draw per frame through the journal that lent the emitter.
        ASSERT_EQ(lent.rendered.size(), 3u);

        CScopedLogCapture log;
        c.lose(lent, source, fresh);
        for (int i = 0; i < 200; ++i)
            own.RenderLowLayers(true, 3 + i);
        // The streamed text is evaluated only when the check fails, so front() is read only if
        // there is an entry.
        EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
        EXPECT_LE(lent.rendered.size(), 4u) << "the lost effect is drawn no more";
        EXPECT_TRUE(fresh.names.empty()) << "nothing is asked of the new manager";
        EXPECT_LE(fresh.rendered.size(), 1u) << "drawn in the frame it was found gone at most";
        const auto& layers = own.GetLowLayers().empty() ? own.GetHighLayers() : own.GetLowLayers();
        // Losing the effect ends the tile as if its effect had ended normally.
        EXPECT_TRUE(layers.at(0)->GetObjects().at(0)->IsFinished());
        own.Destroy();
    }
}
