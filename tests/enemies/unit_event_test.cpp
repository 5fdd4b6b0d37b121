// Unit events: firing when the unit's animation enters a frame, parts of
// unknown kinds that never fire, samples played through the game's sample
// player, copies that own their own parts.
#include "enemies/unit_event.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "sprites/animation.h"
#include "support/silent_sound_keeper.h"
#include "weapons/game_links.h"
#include "support/xml_text.h"

namespace {

// Records each loaded and played sample name followed by a semicolon, so a test can compare the
// order and number of calls as one string; loading always reports success.
class CountingSounds : public SilentSoundKeeper {
public:
    bool LoadSample(const std::string& name) override
    {
        loaded += name + ";";
        return true;
    }
    SoundChannel PlaySample(const std::string& name) override
    {
        played += name + ";";
        return 0;
    }
    std::string loaded, played;
};

// Event subject whose animation loops over three 8x8 frames with no image, built with Init(true,
// 2), which the tests below read as two updates per frame.
class AnimatedUnit : public IUnitEventSubject {
public:
    AnimatedUnit()
    {
        animation.Init(true, 2);
        for (int i = 0; i < 3; ++i)
            animation.AddFrame(RECT{0, 0, 8, 8}, nullptr);
    }
    const CAnimation* GetEventAnimation() const override { return &animation; }
    CAnimation animation;
};

class UnitEvents : public testing::Test {
protected:
    // Routes event samples to this fixture's counting keeper; TearDown puts empty links back so no
    // later test reaches the member after the fixture is gone.
    void SetUp() override
    {
        GameLinks links;
        links.sounds = &sounds;
        SetGameLinks(links);
    }
    void TearDown() override { SetGameLinks(GameLinks{}); }

    CUnitEvent Make(const std::string& xml)
    {
        XmlText text(xml);
        CUnitEvent event;
        event.Load(text.Root());
        return event;
    }
    // Which of the updates 0..count-1 fired the event (0 = before any update).
    std::string FiringPattern(CUnitEvent& event, AnimatedUnit& unit, int count)
    {
        std::string pattern;
        for (int i = 0; i < count; ++i) {
            // Testing before updating is what lets the first mark see frame 0; updating first
            // would skip it.
            pattern += event.Fire(&unit) ? '*' : '.';
            unit.animation.Update();
        }
        return pattern;
    }

    CountingSounds sounds;
};

TEST_F(UnitEvents, FiresOnEnteringItsFrameEveryTimeAround)
{
    CUnitEvent event = Make(R"(<Event type="0" sample="wing"><Criterion type="0" ani_frame="1"/></Event>)");
    EXPECT_EQ(sounds.loaded, "wing;"); // loaded with the description
    AnimatedUnit unit;
    // Two updates a frame, three frames: frame 1 is entered after updates 2 and 8.
    EXPECT_EQ(FiringPattern(event, unit, 12), "..*.....*...");
    EXPECT_EQ(sounds.played, "wing;wing;");
}

TEST_F(UnitEvents, WithoutCriterionFrameZeroCounts)
{
    CUnitEvent event = Make(R"(<Event sample="start"/>)");
    AnimatedUnit unit;
    // Frame 0 holds at the start and comes back after update 6, once three frames of two updates
    // each have gone round.
    EXPECT_EQ(FiringPattern(event, unit, 8), "*.....*.");
}

TEST_F(UnitEvents, StoppedOnTheFrameFiresAtEveryTest)
{
    CUnitEvent event = Make(R"(<Event sample="x"><Criterion ani_frame="2"/></Event>)");
    AnimatedUnit unit;
    unit.animation.SetCurrentFrame(2);
    unit.animation.SetPlaying(false);
    // Held on its frame, the event fires on every call, unlike the playing case, where frame 1
    // lasted two updates but fired once.
    EXPECT_EQ(FiringPattern(event, unit, 3), "***");
}

TEST_F(UnitEvents, UnknownKindsAndUnreachableFramesNeverFire)
{
    struct Case {
        const char* xml;
        const char* logged;
    } cases[] = {
        {R"(<Event type="1" sample="x"/>)", "Error: Invalid event type 1 used!"},
        {R"(<Event sample="x"><Criterion type="-2"/></Event>)", "Error: Invalid criteria type -2 used!"},
        {R"(<Event sample="x"><Criterion ani_frame="3"/></Event>)", ""},
    };
    for (const Case& c : cases) {
        // A fresh capture per case keeps one case's log from satisfying the next.
        CScopedLogCapture log;
        CUnitEvent event = Make(c.xml);
        // An empty text marks the frame 3 case, which lies past frames 0 to 2: it loads without a
        // log entry but can never be entered.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.xml;
        }
        AnimatedUnit unit;
        EXPECT_EQ(FiringPattern(event, unit, 8), "........") << c.xml;
        EXPECT_FALSE(event.Fire(nullptr));
    }
    EXPECT_EQ(sounds.played, "");
}

TEST_F(UnitEvents, CopiesOwnTheirParts)
{
    CUnitEvent source = Make(R"(<Event sample="a"><Criterion ani_frame="0"/></Event>)");
    CUnitEvent copy = source;
    // The copy builds its own action and criterion, so releasing the source below still leaves the
    // copy able to fire.
    EXPECT_NE(copy.GetAction(), source.GetAction());
    EXPECT_NE(copy.GetCriterion(), source.GetCriterion());
    source.Release();
    AnimatedUnit unit;
    EXPECT_FALSE(source.Fire(&unit));
    EXPECT_TRUE(copy.Fire(&unit));
    CUnitEvent assigned;
    assigned = copy;
    copy.Release();
    EXPECT_TRUE(assigned.Fire(&unit));
    // Only the copy and the assigned event played; the released source did not.
    EXPECT_EQ(sounds.played, "a;a;");
    // A part missing in the source stays missing in the copy.
    CUnitEvent broken = Make(R"(<Event type="3"/>)");
    // Type 3 is unknown, so the source has no action but still a criterion, and the copy keeps
    // that shape instead of making an action.
    CUnitEvent broken_copy = broken;
    EXPECT_EQ(broken_copy.GetAction(), nullptr);
    EXPECT_NE(broken_copy.GetCriterion(), nullptr);
}

} // namespace
