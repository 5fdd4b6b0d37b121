// Frame animations, built in code and read from animation files: stepping by
// delay and rate, frame order, reversed runs, start frames, polygons, files
// that fail to load, an animation without frames answering every query
// safely, and the animation cache.
#include "sprites/animation.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "platform/crt_random.h"
#include "sprites/animation_cache.h"
#include "support/test_support.h"

namespace {

// Builds a looping animation of `count` frames, each 32 wide and laid side by side, so frame i
// starts at left 32*i; the tests read the shown frame back from that left.
CAnimation Frames(int count, int delay)
{
    CAnimation animation;
    animation.Init(true, delay);
    for (int i = 0; i < count; ++i) {
        animation.AddFrame(FLOAT_RECT(32.0f * i, 0, 32.0f * i + 32, 32), nullptr);
    }
    return animation;
}

// The frame shown after each of `ticks` updates.
std::vector<int> ShownFrames(CAnimation& animation, int ticks)
{
    std::vector<int> shown;
    for (int i = 0; i < ticks; ++i) {
        // Each Update is one tick, and the frame is read after it, so the first entry is already
        // the result of one step.
        animation.Update();
        shown.push_back(animation.GetCurrentFrame());
    }
    return shown;
}

std::string FixtureAnimation(const std::string& name)
{
    return test_support::Fixture("sprites/" + name).string();
}

CAnimation Loaded(const std::string& name)
{
    CAnimation animation;
    EXPECT_TRUE(animation.Load(FixtureAnimation(name))) << name;
    return animation;
}

std::vector<float> FrameLefts(const CAnimation& animation)
{
    std::vector<float> lefts;
    for (const auto& frame : animation.GetFrames()) {
        lefts.push_back(frame.tex_rect.left);
    }
    return lefts;
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

} // namespace

TEST(Animation, FramesLastTheirDelayTimesTheRate)
{
    // With delay 3 each frame lasts three ticks; frame 0 is only listed twice because the state
    // before the first Update counts as its first tick. After frame 3 the run wraps to 0.
    CAnimation speed3 = Frames(4, 3);
    EXPECT_EQ(ShownFrames(speed3, 13), (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0}));

    CAnimation every_tick = Frames(3, 0);
    // Delay 0 advances on every Update, wrapping from 2 back to 0.
    EXPECT_EQ(ShownFrames(every_tick, 4), (std::vector<int>{1, 2, 0, 1}));

    CAnimation slowed = Frames(2, 1);
    // Rate 2 doubles delay 1 to two ticks per frame; frame 0 again shows once, for the same reason
    // as above.
    slowed.SetRate(2.0f);
    EXPECT_EQ(ShownFrames(slowed, 5), (std::vector<int>{0, 1, 1, 0, 0}));

    CAnimation stopped = Frames(2, 1);
    stopped.SetPlaying(false);
    EXPECT_FALSE(stopped.Update());
    EXPECT_EQ(stopped.GetCurrentFrame(), 0);
}

TEST(Animation, PlayedOnceStopsOnTheLastFrameAndResumesFromIt)
{
    // Played once, the run stops on frame 2 and stays there for every later tick.
    CAnimation once = Frames(3, 1);
    once.SetAnimateOnce(true);
    EXPECT_EQ(ShownFrames(once, 5), (std::vector<int>{1, 2, 2, 2, 2}));
    EXPECT_FALSE(once.IsPlaying());
    // Restarting play lets Update report true, but the animation is already on its last frame, so
    // it stays there and stops again.
    once.SetPlaying(true);
    EXPECT_TRUE(once.Update());
    EXPECT_EQ(once.GetCurrentFrame(), 2);
    EXPECT_FALSE(once.IsPlaying());
}

TEST(Animation, CurrentFrameOutOfRangeIsIgnored)
{
    CAnimation animation = Frames(4, 5);
    // Index 4 equals the frame count and -1 is negative, so only 2 is taken; frame 2's left is
    // 32*2 = 64.
    animation.SetCurrentFrame(2);
    animation.SetCurrentFrame(4);
    animation.SetCurrentFrame(-1);
    EXPECT_EQ(animation.GetCurrentFrame(), 2);
    EXPECT_EQ(animation.GetTexRect().left, 64);
    animation.Rewind();
    EXPECT_EQ(animation.GetCurrentFrame(), 0);
}

TEST(Animation, TextureRectsAreWholeTexelsAndPolygonsFollowTheLastFrameAdded)
{
    CPolygon triangle;
    triangle.SetVertices({{0, -8}, {8, 8}, {-8, 8}});
    CAnimation animation;
    animation.Init(true, 1);
    // Each coordinate is cut toward zero, not floored: 10.7 becomes 10 and -3.9 becomes -3.
    animation.AddFrame(FLOAT_RECT(10.7f, -3.9f, 42.2f, 16.5f), &triangle);
    EXPECT_TRUE(animation.HasPolygons());
    const FLOAT_RECT rect = animation.GetTexRect();
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, -3);
    EXPECT_EQ(rect.right, 42);
    EXPECT_EQ(rect.bottom, 16);

    // A 32x16 frame shown 64x64: the polygon grows by (2, 4).
    animation.SetTexRect(FLOAT_RECT(0, 0, 32, 16));
    // Showing 32x16 at 64x64 scales x by 2 and y by 4, so the vertex (8, 8) becomes (16, 32).
    animation.FitPolygons(FLOAT_RECT(0, 0, 64, 64));
    EXPECT_EQ(animation.GetPolygon()->pVertices[1].x, 16);
    EXPECT_EQ(animation.GetPolygon()->pVertices[1].y, 32);

    // A frame added without a polygon decides HasPolygons on its own, even though the earlier
    // frame has one.
    animation.AddFrame(RECT{0, 0, 8, 8}, nullptr);
    EXPECT_FALSE(animation.HasPolygons());
}

TEST(Animation, WithoutFramesEveryQueryIsSafe)
{
    CAnimation empty;
    // Init without any AddFrame: each call below must leave frame 0 in place, with a zero
    // rectangle and a polygon without vertices.
    empty.Init(true, 3);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.Update());
    empty.NextFrame();
    empty.SetTexRect(FLOAT_RECT(1, 2, 3, 4));
    empty.FitPolygons(FLOAT_RECT(0, 0, 10, 10));
    EXPECT_EQ(empty.GetCurrentFrame(), 0);
    EXPECT_EQ(empty.GetTexRect().right, 0);
    ASSERT_NE(empty.GetPolygon(), nullptr);
    EXPECT_EQ(empty.GetPolygon()->GetVertexCount(), 0);
}

TEST(AnimationFile, FramesPlayInTheirOrderForTheirDelays)
{
    struct Case {
        const char* file;
        int ticks;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"four_frames.xml", 13, {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0}},
        // Frames 0..3, then copies of 2 and 1 (the copy of 1 keeping its delay 2).
        {"reverse.xml", 10, {1, 1, 2, 3, 4, 5, 5, 0, 1, 1}},
        {"once.xml", 5, {1, 2, 2, 2, 2}},
        // Starts on 2 (delay 0: one tick), 3 loops back to 0, 0 jumps to 2.
        {"next_frame.xml", 6, {3, 0, 2, 3, 0, 2}},
    };
    for (const auto& c : cases) {
        CAnimation animation = Loaded(c.file);
        // Every file must start playing, whatever its start frame.
        EXPECT_TRUE(animation.IsPlaying()) << c.file;
        EXPECT_EQ(ShownFrames(animation, c.ticks), c.shown) << c.file;
    }
    CAnimation reverse = Loaded("reverse.xml");
    // Frames 0..3 sit at lefts 0, 8, 16 and 24; the reversed run adds copies of 2 and 1, but not
    // of 3 or 0, giving six frames.
    EXPECT_EQ(FrameLefts(reverse), (std::vector<float>{0, 8, 16, 24, 16, 8}));
    EXPECT_EQ(reverse.GetFrameCount(), 6);

    CAnimation once = Loaded("once.xml");
    ShownFrames(once, 3);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_FALSE(Loaded("one_frame_once.xml").IsAnimateOnce()) << "one frame: the key is not read";

    CAnimation off_the_end = Loaded("next_frame.xml");
    // Frame 1 is set by hand; one Update later the animation is on frame 0.
    off_the_end.SetCurrentFrame(1);
    off_the_end.Update();
    EXPECT_EQ(off_the_end.GetCurrentFrame(), 0) << "next_frame -1 runs off the end";
}

TEST(AnimationFile, NumbersBeyondAnyAnimationAreCutWithALineEach)
{
    CScopedLogCapture log;
    CAnimation animation = Loaded("extreme_numbers.xml");
    ASSERT_EQ(animation.GetFrameCount(), 2);
    const auto& frames = animation.GetFrames();
    // Each case pairs a value read back from the file with the bound it was cut to. Frame 1's
    // delay is the animation's speed after cutting; the start frame was cut to -65536, and a
    // negative start begins at 0.
    const struct {
        const char* what;
        double value, expected;
    } cases[] = {
        {"tex_rect right", frames[0].tex_rect.right, 65536},
        {"polygon x", frames[0].polygon.pVertices[1].x, 65536},
        {"polygon y", frames[0].polygon.pVertices[2].y, -65536},
        {"delay", double(frames[0].delay), 0},
        {"next_frame", double(frames[0].next_frame), 65536},
        {"speed as delay", double(frames[1].delay), 10000000},
        {"start frame", double(animation.GetCurrentFrame()), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.what;
    // Lines that end at "is outside" are checked only as prefixes, so the reported range and the
    // value they were cut to are not pinned here.
    for (const char* line : {"<Animation> speed = 2147483647 is outside 0..10000000",
                             "<Animation> start_frame = -2147483648 is outside -65536..65536",
                             "<Frame> delay = -5 is outside 0..10000000", "<Frame> next_frame = 99999999 is outside",
                             "<Frame> tex_rect = 1e+30 is outside", "<Frame> poly = -1e+30 is outside"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
}

TEST(AnimationFile, PolygonsNeedTheirCountAndEnoughNumbers)
{
    CAnimation animation = Loaded("polygons.xml");
    // A reverse key written as a word does not turn reversing on, so no mirrored copies are added
    // and four frames remain.
    ASSERT_EQ(animation.GetFrameCount(), 4) << "reverse written as a word is off";
    EXPECT_EQ(animation.GetCurrentFrame(), 0) << "a negative start frame starts at 0";
    const auto& frames = animation.GetFrames();
    EXPECT_EQ(frames[0].tex_rect.right, 10) << "whole texels";
    EXPECT_EQ(frames[0].polygon.GetVertexCount(), 3);
    EXPECT_EQ(frames[0].polygon.pVertices[2].y, 10);
    EXPECT_EQ(frames[0].delay, 2);
    for (size_t i = 1; i < 4; ++i) {
        // Frames whose polygon lacks its count or enough numbers keep no vertices at all.
        EXPECT_EQ(frames[i].polygon.GetVertexCount(), 0) << "frame " << i;
    }
    EXPECT_FALSE(animation.HasPolygons()) << "the last frame added decides";
    EXPECT_TRUE(Loaded("reverse.xml").GetFrames()[0].polygon.GetVertexCount() == 3);
}

TEST(AnimationFile, StartFrameNotSetOrPastTheEndIsRandomButNeverTheLast)
{
    for (const char* file : {"random_start.xml", "start_past_end.xml"}) {
        std::set<int> starts;
        // Forty seeds between them must reach exactly frames 0, 1 and 2 for both files.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            platform::CrtSrand(seed);
            starts.insert(Loaded(file).GetCurrentFrame());
        }
        EXPECT_EQ(starts, (std::set<int>{0, 1, 2})) << file;
    }
    EXPECT_EQ(Loaded("one_frame_once.xml").GetCurrentFrame(), 0);
    // Reseeding with the same value must give the same start, which ties the draw to the generator
    // that CrtSrand seeds.
    platform::CrtSrand(7);
    const int first = Loaded("random_start.xml").GetCurrentFrame();
    platform::CrtSrand(7);
    EXPECT_EQ(Loaded("random_start.xml").GetCurrentFrame(), first) << "drawn from the program's generator";
}

TEST(AnimationFile, FailedLoadLogsAndLeavesTheAnimationAsItWas)
{
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"bad_tex_rect.xml", "Invalid tex_rect!"},
        {"no_frames.xml", "No frames!"},
    };
    for (const auto& c : cases) {
        // The animation first holds four frames at lefts 0, 16, 32 and 48; a failed Load must
        // leave them exactly as they were.
        CAnimation animation = Loaded("four_frames.xml");
        CScopedLogCapture log;
        EXPECT_FALSE(animation.Load(FixtureAnimation(c.file))) << c.file;
        // The message names the full path, followed by the reason.
        EXPECT_TRUE(log.Contains(std::string("Error: Animation from file ") + FixtureAnimation(c.file) + ". " +
                                 c.message))
            << c.file;
        EXPECT_EQ(animation.GetFrameCount(), 4) << c.file;
        EXPECT_EQ(FrameLefts(animation), (std::vector<float>{0, 16, 32, 48})) << c.file;
    }
}

TEST(AnimationFile, ShippedAnimationsLoad)
{
    for (const char* name : {"Textures/Sprites/orb.xml", "Textures/Sprites/ship.xml"}) {
        CAnimation animation;
        // Files that ship with the program must load, carry polygons and have at least two frames.
        ASSERT_TRUE(animation.Load(test_support::ShippedData(name).string())) << name;
        EXPECT_TRUE(animation.HasPolygons()) << name;
        EXPECT_GE(animation.GetFrameCount(), 2) << name;
    }
}

TEST(AnimationCache, EachFileIsReadOncePerCacheAndName)
{
    test_support::TempDir dir;
    const auto path = dir.Path() / "cached.xml";
    // The file first holds two frames and is rewritten below with one, so a frame count of 2
    // proves the cached copy was used.
    WriteText(path, R"(<Animation><Frame tex_rect="0 0 8 8"/><Frame tex_rect="8 0 16 8"/></Animation>)");
    const std::string name = path.string();

    auto cache = CreateAnimationCache();
    auto other = CreateAnimationCache();
    const CAnimation first = cache->GetAnimation(name);
    WriteText(path, R"(<Animation><Frame tex_rect="0 0 8 8"/></Animation>)");
    const CAnimation again = cache->GetAnimation(name);
    EXPECT_EQ(first.GetFrameCount(), 2);
    EXPECT_EQ(again.GetFrameCount(), 2) << "the file was not read again";
    // Both copies come from one cache entry, so they share the random start drawn when the file
    // was first read.
    EXPECT_EQ(again.GetCurrentFrame(), first.GetCurrentFrame()) << "one random start per entry";
    EXPECT_TRUE(again.IsPlaying());

    // Another spelling of the name, or another cache, reads the file anew.
    std::string upper = name;
    // "cached.xml" is exactly ten characters, so this swaps only the file name for its upper-case
    // spelling.
    upper.replace(upper.size() - 10, 10, "CACHED.XML");
    EXPECT_EQ(cache->GetAnimation(upper).GetFrameCount(), 1);
    // A second cache keeps its own entries and sees the rewritten one-frame file.
    EXPECT_EQ(other->GetAnimation(name).GetFrameCount(), 1);
}

TEST(AnimationCache, FileThatFailsGivesAnEmptyAnimationEveryTime)
{
    auto cache = CreateAnimationCache();
    CScopedLogCapture log;
    const std::string name = FixtureAnimation("bad_tex_rect.xml");
    // The failure is remembered: the second request gives an empty animation again, and only one
    // error is logged.
    EXPECT_TRUE(cache->GetAnimation(name).IsEmpty());
    EXPECT_TRUE(cache->GetAnimation(name).IsEmpty());
    EXPECT_EQ(log.CountAt(LOG_ERROR), 1u);
}
