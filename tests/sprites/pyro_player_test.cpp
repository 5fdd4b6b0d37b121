// The effect player on the recording device with a clock the test moves:
// ids, unknown names and failed libraries, removal of instances that stopped
// showing, the effect clock, quads and their colours, flushes every 1000
// quads, the render states it leaves behind, and the shared buffers.
#include "sprites/pyro_effect_player.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "platform/clock.h"
#include "platform/recording_device.h"
#include "sprites/pyro_library.h"
#include "sprites/sprite_device.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::RenderState;
using platform::TextureStageState;

// Effects made for these tests with the writer tool. "Steady" emits 100
// particles a second that live 10 s; "Dot" shows one untextured particle at
// the emitter; "Crowd" is one burst of 2500 particles.
constexpr const char* kEffects = R"(
texture 1 dot 32 16 glow 1
emitter Steady
  layer main
    texture 1
    rate 0:100
    life 0:500
    speed 0:0
  end
end
emitter Dot
  tint 0 0 1 0.5
  tint_blend 0:0
  layer main
    burst 1
    life 0:500
    speed 0:0
    direction_mode 2
    color 0 2 0.5 -1 1
  end
end
emitter Crowd
  shape circle
  ordered 1
  points 2500
  shape_size 0:50
  layer main
    burst 1
    life 0:500
    speed 0:0
  end
end
)";

// Effects that ask for far more than any level shows: "Flood" has eight
// layers of a hundred million particles a second, "Wide" 256 layers of one
// particle each, "One" a single particle.
std::string CapEffects()
{
    // The description is assembled as text: each layer block ends with its own "end", and a
    // further "end" closes the emitter before the next one opens.
    std::string text = "emitter Flood\n";
    for (int i = 0; i < 8; ++i)
        text += "  layer l\n    rate 0:100000000\n    life 0:500\n    speed 0:0\n  end\n";
    text += "end\nemitter Wide\n";
    // Wide repeats the same one-particle layer 256 times, so one instance costs 256 layers while
    // drawing no more than 256 particles.
    for (int i = 0; i < 256; ++i)
        text += "  layer l\n    burst 1\n    life 0:500\n    speed 0:0\n  end\n";
    text += "end\nemitter One\n  layer l\n    burst 1\n    life 0:500\n    speed 0:0\n  end\nend\n";
    return text;
}

// The fixture makes the recording device the sprite device, builds the test library into a
// temporary directory, and drives time through a manual clock, so every frame is exactly as long
// as the test says.
class PyroPlayer : public testing::Test {
protected:
    void SetUp() override
    {
        // SetSpriteDeviceSource hands back the source it replaced; TearDown puts it back so later
        // tests see the device they expect.
        _previous = SetSpriteDeviceSource([this] { return &_device; });
        _library = Build("effects", kEffects);
    }

    void TearDown() override
    {
        // The fixture's player is shut down before the old source returns. The check below runs
        // after every test, so any extra player a test makes must be shut down as well, or the
        // shared library keeps its emitters.
        _player.Shutdown();
        SetSpriteDeviceSource(_previous);
        EXPECT_EQ(Pyro::GetParticleLibrary()->GetEmitterCount(), 0) << "the last player deleted the library";
    }

    // Writes the text description, runs make_pyro_library on it and returns the output path. A
    // failing tool is recorded by EXPECT rather than ASSERT, so the path is still returned and the
    // later Init is what fails.
    std::string Build(const char* name, const std::string& text)
    {
        const fs::path description = _dir.Path() / (std::string(name) + ".txt");
        const fs::path output = _dir.Path() / (std::string(name) + ".pyro");
        // The temporary stream is flushed and closed at the end of this statement, before the tool
        // reads the file.
        std::ofstream(description) << text;
        const fs::path tool = fs::path(VANTREL_BINARY_DIR) / "tools/make_pyro_library";
        // Each path is put in single quotes so that spaces in the temporary directory stay inside
        // one shell argument.
        const std::string command = "'" + tool.string() + "' '" + description.string() + "' '" + output.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return output.string();
    }

    // Quads drawn since the record was last cleared.
    size_t Quads() const
    {
        // Each recorded draw counts triangles and a quad is two of them, so a draw of 2000
        // primitives adds 1000 quads.
        size_t quads = 0;
        for (const auto& draw : _device.Draws())
            quads += draw.primitive_count / 2;
        return quads;
    }

    // One frame 20 ms after the last: the player's render call inside a scene.
    template <typename F>
    void Frame(F render, uint32_t ms = 20)
    {
        // The clock moves before the scene begins, so the player's render call reads the new time.
        _clock.AdvanceMs(ms);
        _device.BeginScene();
        render();
        _device.EndScene();
    }

    test_support::ScopedDataHome _home;
    test_support::TempDir _dir;
    platform::CManualClock _clock;
    // Members are built in declaration order, and _clock is declared above this one, so it already
    // exists when _scoped_clock is constructed from it.
    platform::CScopedClock _scoped_clock{_clock};
    platform::CRecordingDevice _device{platform::PresentParameters{}};
    SpriteDeviceSource _previous;
    std::string _library;
    // Declared last, the player is destroyed first, before the device and the library path it may
    // rely on.
    Pyro::CEffectPlayer _player;
};

} // namespace

TEST_F(PyroPlayer, IdsCountUpAndAreNeverGivenTwice)
{
    ASSERT_TRUE(_player.Init(_library.c_str()));
    const uint32_t a = _player.AddEmitter("Steady", 10, 20);
    const uint32_t b = _player.AddEmitter("Steady", 30, 40);
    // Ids start at 0 and go up by one for each AddEmitter.
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 1u);
    _player.RemoveEmitter(a);
    // Removing an id a second time does nothing.
    _player.RemoveEmitter(a);
    EXPECT_FALSE(_player.EmitterExists(a));
    // Id 0 is free again but is not given out: the counter simply goes on to 2.
    EXPECT_EQ(_player.AddEmitter("Steady", 0, 0), 2u);

    // Both outputs start at -1 so the test can see that a failed GetEmitterPos leaves them
    // unchanged.
    float x = -1, y = -1;
    EXPECT_FALSE(_player.GetEmitterPos(a, x, y));
    EXPECT_EQ(x, -1);
    // MoveEmitter adds the offset to the position: (30, 40) plus (5, -5) gives (35, 35).
    _player.MoveEmitter(b, 5, -5);
    ASSERT_TRUE(_player.GetEmitterPos(b, x, y));
    EXPECT_EQ(x, 35);
    EXPECT_EQ(y, 35);
    _player.SetEmitterPos(b, 1, 2);
    _player.SetEmitterPos(a, 9, 9); // gone: ignored
    ASSERT_TRUE(_player.GetEmitterPos(b, x, y));
    EXPECT_EQ(x, 1);
    // SetAllEmittersPos also reaches id 2, the instance added after the removals.
    _player.SetAllEmittersPos(7, 8);
    ASSERT_TRUE(_player.GetEmitterPos(2, x, y));
    EXPECT_EQ(y, 8);

    // With the next id at the largest uint32_t, AddEmitter throws instead of wrapping back to 0.
    _player.Emitters().SetNextId(0xFFFFFFFFu);
    EXPECT_THROW(_player.AddEmitter("Steady", 0, 0), std::runtime_error);
}

TEST_F(PyroPlayer, UnknownNamesAndFailedLibrariesGiveEffectsThatDoNotExist)
{
    ASSERT_TRUE(_player.Init(_library.c_str()));
    CScopedLogCapture log;
    // An unknown name still uses up an id, so the two calls get different ids, but neither id
    // exists.
    const uint32_t first = _player.AddEmitter("Nowhere", 0, 0);
    const uint32_t second = _player.AddEmitter("Nowhere", 0, 0);
    EXPECT_NE(first, second);
    EXPECT_FALSE(_player.EmitterExists(first));
    EXPECT_FALSE(_player.EmitterExists(second));
    // Two failed lookups of one name produce a single log line.
    ASSERT_EQ(log.Entries().size(), 1u) << "logged once";
    EXPECT_EQ(log.Entries()[0].text, "Pyro: Not existing Emitter 'Nowhere'.");
    _player.Shutdown();

    log.Clear();
    // If the file is missing, Init fails; AddEmitter then gives an id that does not exist, and
    // RenderAll still runs through a scene.
    Pyro::CEffectPlayer broken;
    EXPECT_FALSE(broken.Init((_dir.Path() / "missing.pyro").string().c_str()));
    EXPECT_FALSE(broken.EmitterExists(broken.AddEmitter("Steady", 0, 0)));
    Frame([&] { broken.RenderAll(); });
    EXPECT_TRUE(log.Contains("missing.pyro"));
    EXPECT_TRUE(log.Contains("Pyro: Not existing Emitter 'Steady'."));
    broken.Shutdown();

    // A short file the player does not accept as a library.
    const std::vector<uint8_t> damaged = {1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    const fs::path path = _dir.Path() / "damaged.pyro";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()), 12);
    Pyro::CEffectPlayer refused;
    EXPECT_FALSE(refused.Init(path.string().c_str()));
    // _player was shut down above, so this refused load is the only one attempted, and the library
    // ends up with no emitters.
    EXPECT_EQ(Pyro::GetParticleLibrary()->GetEmitterCount(), 0);
    refused.Shutdown();
}

TEST_F(PyroPlayer, InstancesThatShowNothingAreDroppedAfterAFifthOfASecond)
{
    ASSERT_TRUE(_player.Init(_library.c_str()));
    // Only "drawn" is passed to Render; "hidden" is never drawn.
    const uint32_t drawn = _player.AddEmitter("Steady", 100, 100);
    const uint32_t hidden = _player.AddEmitter("Steady", 200, 100);
    // Nine frames of 20 ms make 0.18 s, still short of the limit, so the hidden instance survives.
    for (int frame = 1; frame <= 9; ++frame) {
        Frame([&] { _player.Render(drawn); });
        EXPECT_TRUE(_player.EmitterExists(hidden)) << "frame " << frame;
    }
    // Ten steps of 0.02 s add up to a hair under 0.2 in floats; the next
    // frame is past it either way.
    Frame([&] { _player.Render(drawn); });
    // The eleventh frame brings the total to 0.22 s, and that render call removes the hidden
    // instance.
    Frame([&] { _player.Render(drawn); });
    EXPECT_FALSE(_player.EmitterExists(hidden));
    EXPECT_TRUE(_player.EmitterExists(drawn));
}

TEST_F(PyroPlayer, EffectClockFollowsWallTimeAndSkipsPauses)
{
    ASSERT_TRUE(_player.Init(_library.c_str()));
    const uint32_t id = _player.AddEmitter("Steady", 0, 0);
    // A 30 ms frame moves the effect clock by 0.03 s.
    Frame([&] { _player.Render(id); }, 30);
    EXPECT_NEAR(_player.GetTime(), 0.03f, 1e-6f);
    // Two render calls in one frame: the steps add up to the time that passed.
    Frame([&] {
        // The frame adds 10 ms and the inner step 6 more, so the first Render moves by 0.016 s.
        // The second Render comes in the same millisecond and still moves by the 1 ms minimum,
        // giving 0.047 s.
        _clock.AdvanceMs(6);
        _player.Render(id);
        _player.Render(std::vector<int>{int(id)});
    }, 10);
    EXPECT_NEAR(_player.GetTime(), 0.03f + 0.016f + 0.001f, 1e-6f)
        << "a call at the same millisecond still moves on by 1 ms";
    // A 5000 ms gap is capped to a 0.01 s step, so the time becomes 0.057 s.
    Frame([&] { _player.Render(id); }, 5000);
    EXPECT_NEAR(_player.GetTime(), 0.047f + 0.01f, 1e-6f) << "a long pause moves the effects by 0.01 s";

    // With no instance the clock stands still.
    Pyro::CEffectPlayer idle;
    // Init with no path makes this player use the library that _player already loaded.
    ASSERT_TRUE(idle.Init());
    Frame([&] { idle.RenderAll(); }, 50);
    EXPECT_EQ(idle.GetTime(), 0.0f);
    idle.Shutdown();
}

TEST_F(PyroPlayer, QuadsSitAroundTheParticleWithClampedColours)
{
    ASSERT_TRUE(_player.Init(_library.c_str()));
    _player.AddEmitter("Dot", 300, 200);
    _device.ClearRecord();
    // Only the draws of this one frame are recorded, because the record was cleared just before
    // it.
    Frame([&] { _player.RenderAll(); });
    ASSERT_EQ(_device.Draws().size(), 1u);
    const platform::RecordedDraw& draw = _device.Draws()[0];
    ASSERT_EQ(draw.vertices.size(), 6u);
    // Untextured: sized as a 64x64 texture; size 0.25 gives a 32x32 quad.
    const float corners[4][2] = {{284, 184}, {316, 184}, {284, 216}, {316, 216}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int v = 0; v < 4; ++v) {
        EXPECT_FLOAT_EQ(draw.vertices[size_t(v)].x, corners[v][0]) << v;
        EXPECT_FLOAT_EQ(draw.vertices[size_t(v)].y, corners[v][1]) << v;
        EXPECT_EQ(draw.vertices[size_t(v)].u, uv[v][0]) << v;
        EXPECT_EQ(draw.vertices[size_t(v)].v, uv[v][1]) << v;
    }
    // Red 2 and blue -1 stay within their own channels.
    EXPECT_EQ(draw.vertices[0].color, 0xFFFF8000u);
    EXPECT_EQ(draw.texture, nullptr);
}

TEST_F(PyroPlayer, TintBlendMovesTheColourTowardsTheTint)
{
    // The tint is 0 0 1 0.5. At blend 1 the colour becomes the tint: alpha 0x80, blue FF. At 0.5,
    // red (2+0)/2=1 gives FF, green 0.25 gives 40, blue (-1+1)/2=0 gives 00, and alpha 0.75 gives
    // BF. Red shows the order: clamping first would have given 80.
    struct Case {
        float blend;
        uint32_t color;
    } const cases[] = {
        {0.0f, 0xFFFF8000u},
        {1.0f, 0x800000FFu},
        {0.5f, 0xBFFF4000u}, // blended first, then each channel clamped
    };
    for (const Case& c : cases) {
        // Fourteen characters is the length of "tint_blend 0:0", and std::to_string(0.5f) writes
        // "0.500000".
        const std::string text = std::string(kEffects).replace(std::string(kEffects).find("tint_blend 0:0"), 14,
                                                                 "tint_blend 0:" + std::to_string(c.blend));
        const std::string path = Build("tinted", text);
        // _player is never initialised in this test. Each case's player therefore loads the
        // rebuilt "tinted" file itself and shuts down before the next case builds the file again.
        Pyro::CEffectPlayer player;
        ASSERT_TRUE(player.Init(path.c_str()));
        player.AddEmitter("Dot", 0, 0);
        _device.ClearRecord();
        Frame([&] { player.RenderAll(); });
        ASSERT_EQ(_device.Draws().size(), 1u);
        EXPECT_EQ(_device.Draws()[0].vertices[0].color, c.color) << "blend " << c.blend;
        player.Shutdown();
    }
}

TEST_F(PyroPlayer, ALayerOf2500ParticlesIsDrawnInThreeCalls)
{
    ASSERT_TRUE(_player.Init(_library.c_str()));
    _player.AddEmitter("Crowd", 400, 300);
    _device.ClearRecord();
    Frame([&] { _player.RenderAll(); });
    std::vector<uint32_t> primitives;
    for (const auto& draw : _device.Draws()) {
        primitives.push_back(draw.primitive_count);
    }
    // The batch is flushed every 1000 quads, so 2500 particles make 2000, 2000 and 1000 triangles,
    // the last draw holding 500 quads.
    EXPECT_EQ(primitives, (std::vector<uint32_t>{2000, 2000, 1000}));
    // Every draw binds the effect buffers itself.
    EXPECT_EQ(_device.CallsStartingWith("SetStreamSource").size(), 3u);
    EXPECT_EQ(_device.CallsStartingWith("SetIndices").size(), 3u);
}

TEST_F(PyroPlayer, RenderCallsLeaveTheStatesTheyFound)
{
    ASSERT_TRUE(_player.Init(_library.c_str()));
    _player.AddEmitter("Steady", 400, 300);
    // States the player does not want are set first, and then the record is cleared so that only
    // the player's own calls are recorded.
    D3DXMATRIX shaken;
    D3DXMatrixTranslation(&shaken, -396, -303, 0);
    _device.SetTransform(platform::TransformKind::World, shaken);
    _device.SetRenderState(RenderState::ZEnable, 1);
    _device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    _device.SetRenderState(RenderState::DestBlend, platform::BlendOne);
    _device.SetRenderState(RenderState::CullMode, platform::CullClockwise);
    _device.SetTextureStageState(0, TextureStageState::ColorOp, platform::OpSelectArg1);
    _device.SetVertexFormat(0);
    _device.ClearRecord();
    for (int i = 0; i < 3; ++i) {
        Frame([&] { _player.RenderAll(); });
    }
    ASSERT_FALSE(_device.Draws().empty());
    const platform::RecordedDraw& draw = _device.Draws().back();
    // During the draw the player uses inverse-source-alpha blending, no depth test and modulated
    // colour, but keeps the world transform the caller had set.
    EXPECT_EQ(draw.RenderStateValue(RenderState::DestBlend), uint32_t(platform::BlendInvSrcAlpha));
    EXPECT_EQ(draw.RenderStateValue(RenderState::ZEnable), 0u);
    EXPECT_EQ(draw.StageStateValue(TextureStageState::ColorOp), uint32_t(platform::OpModulate));
    EXPECT_TRUE(draw.world == shaken) << "drawn through the caller's world transform";

    // Read back after the frames, each state holds its value from before, so the render calls put
    // back what they changed.
    D3DXMATRIX world;
    _device.GetTransform(platform::TransformKind::World, &world);
    EXPECT_TRUE(world == shaken);
    uint32_t value = 0;
    _device.GetRenderState(RenderState::ZEnable, &value);
    EXPECT_EQ(value, 1u);
    _device.GetRenderState(RenderState::AlphaBlendEnable, &value);
    EXPECT_EQ(value, 1u);
    _device.GetRenderState(RenderState::DestBlend, &value);
    EXPECT_EQ(value, uint32_t(platform::BlendOne));
    _device.GetRenderState(RenderState::CullMode, &value);
    EXPECT_EQ(value, uint32_t(platform::CullClockwise));
    _device.GetTextureStageState(0, TextureStageState::ColorOp, &value);
    EXPECT_EQ(value, uint32_t(platform::OpSelectArg1));
    _device.GetVertexFormat(&value);
    EXPECT_EQ(value, 0u);
}

TEST_F(PyroPlayer, TheLastPlayerToLeaveDeletesTheLibrary)
{
    ASSERT_TRUE(_player.Init(_library.c_str()));
    Pyro::CEffectPlayer second;
    ASSERT_TRUE(second.Init());
    // The second player can start "Steady" from the library it shares with the first.
    const uint32_t id = second.AddEmitter("Steady", 0, 0);
    EXPECT_TRUE(second.EmitterExists(id));
    second.Shutdown();
    // Shutting down one of two users leaves all three emitters loaded and one user counted.
    EXPECT_EQ(Pyro::GetParticleLibrary()->GetEmitterCount(), 3) << "the first player still uses it";
    EXPECT_EQ(Pyro::GetParticleLibrary()->Buffers().GetUsers(), 1);
    // Instances outlive a shut-down library safely.
    Frame([&] { second.RenderAll(); });
}

TEST_F(PyroPlayer, InitFailsWithoutADevice)
{
    // With no device source, Init fails before it loads anything.
    SetSpriteDeviceSource(nullptr);
    Pyro::CEffectPlayer player;
    EXPECT_FALSE(player.Init(_library.c_str()));
    player.Shutdown();
    // The recording device is installed again so the teardown runs under the same setup as in
    // every other test.
    SetSpriteDeviceSource([this] { return &_device; });
}

// The library is shared by every player: one whose file cannot be opened
// reads nothing and leaves the library to the player that is drawing from it.
TEST_F(PyroPlayer, APlayerWhoseFileCannotBeOpenedLeavesTheSharedLibraryAlone)
{
    ASSERT_TRUE(_player.Init(_library.c_str()));
    const uint32_t running = _player.AddEmitter("Steady", 100, 100);
    Frame([&] { _player.Render(running); });
    const int emitters = Pyro::GetParticleLibrary()->GetEmitterCount();
    // Steady, Dot and Crowd: the three emitters of kEffects.
    ASSERT_EQ(emitters, 3);

    // A file that does not exist and a directory: neither can be opened as a library file.
    const std::string missing[] = {(_dir.Path() / "missing.pyro").string(), _dir.Path().string()};
    for (const std::string& path : missing) {
        SCOPED_TRACE(path);
        CScopedLogCapture log;
        Pyro::CEffectPlayer late;
        EXPECT_FALSE(late.Init(path.c_str()));
        EXPECT_TRUE(log.Contains("Pyro: Can't open library file"));
        EXPECT_EQ(Pyro::GetParticleLibrary()->GetEmitterCount(), emitters);
        // The first player goes on drawing and starting its effects.
        _device.ClearRecord();
        Frame([&] { _player.Render(running); });
        EXPECT_FALSE(_device.Draws().empty());
        // The first player can still start a new effect from the library.
        const uint32_t started = _player.AddEmitter("Dot", 10, 10);
        EXPECT_TRUE(_player.EmitterExists(started));
        // The instance is removed so that each pass of the loop starts from the same state.
        _player.RemoveEmitter(started);
        late.Shutdown();
    }
    EXPECT_TRUE(_player.EmitterExists(running));
}

TEST_F(PyroPlayer, ParticlesAreCappedPerEffectAndForAllEffectsWithALoggedCut)
{
    ASSERT_TRUE(_player.Init(Build("caps", CapEffects()).c_str()));
    CScopedLogCapture log;
    std::vector<uint32_t> ids = {_player.AddEmitter("Flood", 400, 300)};
    _device.ClearRecord();
    Frame([&] { _player.RenderAll(); });
    // One Flood instance asks for far more than one effect may hold, so exactly the per-effect
    // limit is drawn.
    EXPECT_EQ(Quads(), Pyro::CParticleEmitter::kMaxParticles);
    EXPECT_TRUE(log.Contains("Pyro: Emitter 'Flood' emits more particles than one effect may hold"));

    // Now there are six Flood instances, and together they are held to the list-wide limit in each
    // frame.
    for (int i = 0; i < 5; ++i)
        ids.push_back(_player.AddEmitter("Flood", 100 * i, 300));
    for (int frame = 0; frame < 3; ++frame) {
        _device.ClearRecord();
        Frame([&] { _player.RenderAll(); });
        EXPECT_EQ(Quads(), Pyro::CEmitterList::kMaxParticles) << "frame " << frame;
    }
    EXPECT_TRUE(log.Contains("Pyro: Emitter 'Flood' emits more particles than all effects together may hold"));

    // Room comes back as effects go: the last one, starved so far, fills.
    _player.RemoveEmitter(ids[0]);
    _player.RemoveEmitter(ids[1]);
    _device.ClearRecord();
    Frame([&] { _player.RenderAll(); });
    // With four instances left, each gets its full per-effect share.
    EXPECT_EQ(Quads(), 4 * Pyro::CParticleEmitter::kMaxParticles);
}

TEST_F(PyroPlayer, EffectsAreCappedByCountAndByLayersWithOneLineEachTimeTheListFills)
{
    ASSERT_TRUE(_player.Init(Build("caps", CapEffects()).c_str()));
    CScopedLogCapture log;
    // Eight effects of 256 layers fill the layers; every ninth is refused.
    std::vector<uint32_t> wide;
    // Eight Wide instances take 2048 layers in all.
    for (int i = 0; i < 8; ++i) {
        wide.push_back(_player.AddEmitter("Wide", 10 * i, 10));
        EXPECT_TRUE(_player.EmitterExists(wide.back())) << i;
    }
    // Once the layers are full, even "One", with a single layer, is refused.
    const uint32_t refused[] = {_player.AddEmitter("Wide", 0, 0), _player.AddEmitter("One", 0, 0)};
    for (uint32_t id : refused)
        EXPECT_FALSE(_player.EmitterExists(id));
    // The two refusals give only one warning, because the list stays full between them.
    EXPECT_EQ(log.CountAt(LOG_WARNING), 1u) << "one line while the list stays full";
    EXPECT_TRUE(log.Contains("'Wide' is not shown"));
    _player.RemoveEmitter(wide[0]);
    // Removing one Wide frees 256 layers, which is enough for a new one.
    EXPECT_TRUE(_player.EmitterExists(_player.AddEmitter("Wide", 0, 0)));

    // Effects of one layer stop at the most instances there may be.
    for (uint32_t id = 0; id <= refused[1] + 1; ++id)
        _player.RemoveEmitter(id);
    log.Clear();
    size_t made = 0;
    // Ten more are requested than the list may hold. The x positions wrap at 800 to spread them
    // across the screen.
    for (size_t i = 0; i < Pyro::CEmitterList::kMaxInstances + 10; ++i)
        made += _player.EmitterExists(_player.AddEmitter("One", int(i % 800), 300)) ? 1 : 0;
    EXPECT_EQ(made, Pyro::CEmitterList::kMaxInstances);
    // The ten refusals after the log was cleared give a single warning.
    EXPECT_EQ(log.CountAt(LOG_WARNING), 1u);
    EXPECT_TRUE(log.Contains("'One' is not shown"));
    _device.ClearRecord();
    Frame([&] { _player.RenderAll(); });
    // Each One instance draws one particle, so the quad count equals the instance limit.
    EXPECT_EQ(Quads(), Pyro::CEmitterList::kMaxInstances);
}
