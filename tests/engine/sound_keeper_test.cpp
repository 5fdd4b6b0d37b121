// The sound keeper on SDL's silent driver with manual mixing: each test works
// in a folder of its own holding Settings/Samples.xml and the sound files,
// plays through the keeper and reads the exact output of the mixer.
// level.wav is tests/fixtures/sound/level_22050.wav: 20 ms (441 frames at
// 22050 Hz) of the constant level 16000. orders.mod plays a square wave whose
// loudness tells its orders apart: order 1 is a quarter of order 0, order 2
// sounds on both sides.
#include "engine/sound_keeper.h"

#include "support/log_capture.h"
#include "engine/xml_file.h"
#include "platform/audio_handle.h"
#include "platform/audio_library.h"
#include "support/mix_analysis.h"
#include "support/sound_headers.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using test_support::FramesAbove;
using test_support::PeakOf;
using test_support::ScopedWorkingDir;

constexpr int RATE = 44100;
constexpr int LEVEL = 16000;  // of level.wav

const char* const SAMPLES = R"(<?xml version="1.0"?>
<Samples>
    <Sample alias="full" file_name="Sounds\level.wav"/>
    <Sample alias="half" file_name="Sounds\level.wav" volume="50"/>
    <Sample alias="quiet" file_name="Sounds/level.wav" volume="10"/>
    <Sample alias="fast" file_name="Sounds/level.wav" freq="44100"/>
    <Sample alias="slow" file_name="sounds/LEVEL.WAV" freq="11025"/>
    <Sample alias="twice" file_name="Sounds/level.wav" volume="20"/>
    <Sample alias="twice" file_name="Sounds/level.wav" volume="100"/>
    <Sample alias="too_slow" file_name="Sounds/level.wav" volume="50" freq="50"/>
    <Sample alias="missing" file_name="Sounds\none.wav"/>
    <Sample alias="broken" file_name="Sounds\broken.wav"/>
    <Sample file_name="Sounds\level.wav"/>
</Samples>
)";

class SoundKeeperTest : public ::testing::Test {
protected:
    SoundKeeperTest() : _working(_folder.Path())
    {
        fs::create_directories("Settings");
        fs::create_directories("Sounds");
        fs::create_directories("Music");
        std::ofstream("Settings/Samples.xml") << SAMPLES;
        std::ofstream("Sounds/broken.wav") << "RIFF and nothing more";
        fs::copy_file(test_support::Fixture("sound/level_22050.wav"), "Sounds/level.wav");
        fs::copy_file(test_support::Fixture("sound/orders.mod"), "Music/orders.mod");
        fs::copy_file(test_support::Fixture("sound/tone_22050.ogg"), "Music/tone.ogg");
    }

    void SetUp() override
    {
        // The keeper opens the output; the test runner has it mixed by hand.
        _keeper = CreateSoundKeeper();
        _keeper->SetVolumes(100, 100);
    }
    void TearDown() override
    {
        _keeper.reset();
        platform::AudioLibrary().Start();
    }

    // The mixer runs in passes of 32 frames, so a render lasts a whole
    // number of passes: at least the time asked for.
    static std::vector<int16_t> Render(int milliseconds) { return RenderFrames(RATE * milliseconds / 1000); }
    static std::vector<int16_t> RenderFrames(int frames) { return platform::AudioLibrary().RenderMix(frames); }

    ISoundKeeper& Keeper() { return *_keeper; }

    bool LoadOrders(const std::string& name = "orders")
    {
        return Keeper().LoadMusic(MusicFileDesc{"Music\\orders.mod", {0, 1, 2}}, name);
    }
    std::pair<int, int> Level(const std::string& name)
    {
        int left = -1, right = -1;
        EXPECT_TRUE(Keeper().GetMusicLevel(name, &left, &right)) << name;
        return {left, right};
    }

    test_support::ScopedDataHome _home;
    test_support::TempDir _folder;
    ScopedWorkingDir _working;
    CScopedLogCapture _log;
    std::unique_ptr<ISoundKeeper> _keeper;
};

TEST_F(SoundKeeperTest, SamplesPlayAtTheirVolumePanAndRate)
{
    struct Case {
        const char* alias;
        int level;
        size_t frames;  // 441 frames at the sample's rate, in output frames
    };
    const Case cases[] = {
        {"full", LEVEL, 882}, {"half", LEVEL / 2, 882}, {"fast", LEVEL, 441}, {"slow", LEVEL, 1764},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alias);
        const SoundChannel channel = Keeper().PlaySample(c.alias);
        ASSERT_NE(channel, 0u);
        EXPECT_EQ(Keeper().GetChannelState(channel), 1);
        const auto mix = Render(60);
        const auto peak = PeakOf(mix, 100, 300);
        EXPECT_NEAR(peak.left, c.level, c.level / 50);
        EXPECT_EQ(peak.left, peak.right);  // samples sound from the middle
        EXPECT_NEAR(static_cast<double>(FramesAbove(mix, c.level / 2)), static_cast<double>(c.frames), 4.0);
        EXPECT_EQ(Keeper().GetChannelState(channel), 0);
    }
}

TEST_F(SoundKeeperTest, VolumeChangeKeepsTheSamplesRate)
{
    const SoundChannel channel = Keeper().PlaySample("slow");
    ASSERT_TRUE(Keeper().SetChannelVolume(channel, 50));
    const auto mix = Render(60);
    EXPECT_NEAR(PeakOf(mix, 100, 300).left, LEVEL / 2, LEVEL / 100);
    EXPECT_NEAR(static_cast<double>(FramesAbove(mix, LEVEL / 4)), 1764.0, 4.0);
}

TEST_F(SoundKeeperTest, FifthPlaybackTakesOverTheOldestAndItsHandleGoesStale)
{
    // "quiet" sounds at about 1600 (five at once would make 8000) for 882
    // frames; the playbacks start 128 frames apart, at frames 0, 128, 256 and
    // 384, and the fifth at 512. The first frames of a playback ring a
    // little, so levels are read after them.
    std::vector<SoundChannel> channels;
    for (int i = 0; i < 4; ++i) {
        channels.push_back(Keeper().PlaySample("quiet"));
        RenderFrames(128);
    }
    const SoundChannel fifth = Keeper().PlaySample("quiet");
    ASSERT_NE(fifth, 0u);
    EXPECT_NEAR(PeakOf(RenderFrames(128), 40, 88).left, 4 * 1600, 160);

    EXPECT_EQ(Keeper().GetChannelState(channels[0]), 0);
    for (size_t i = 1; i < channels.size(); ++i)
        EXPECT_EQ(Keeper().GetChannelState(channels[i]), 1);
    // The first playback's old handle reaches nothing, not the fifth playback.
    EXPECT_FALSE(Keeper().StopChannel(channels[0]));
    EXPECT_FALSE(Keeper().SetChannelVolume(channels[0], 0));
    EXPECT_TRUE(_log.Contains("Warning: unable to set sample volume! Error code: 4"));
    EXPECT_EQ(Keeper().GetChannelState(fifth), 1);
    EXPECT_NEAR(PeakOf(RenderFrames(128)).left, 4 * 1600, 160);

    // From frame 768: the others end at 1010, 1138 and 1266; the fifth,
    // started over, sounds alone until 1394.
    const auto tail = RenderFrames(768);
    EXPECT_NEAR(PeakOf(tail, 1290 - 768, 80).left, 1600, 40);
    EXPECT_EQ(PeakOf(tail, 1400 - 768, 100).left, 0);
}

TEST_F(SoundKeeperTest, SoundVolumeZeroMutesSamplesAndGlobalVolumesScale)
{
    int music = -1, sound = -1;
    auto fresh = CreateSoundKeeper();
    ASSERT_TRUE(fresh->GetVolumes(&music, &sound));
    EXPECT_EQ(music, 0);
    EXPECT_EQ(sound, 0);
    fresh.reset();

    const SoundChannel playing = Keeper().PlaySample("full");
    ASSERT_TRUE(Keeper().SetVolumes(40, 0));
    EXPECT_EQ(Keeper().PlaySample("half"), 0u);
    EXPECT_EQ(Keeper().GetChannelState(playing), 0);
    EXPECT_TRUE(Keeper().StopChannel(playing));  // not even tried while muted
    EXPECT_EQ(PeakOf(Render(10)).left, 0);       // the sample volume is 0
    EXPECT_TRUE(Keeper().LoadSample("half"));     // muted play loaded nothing

    ASSERT_TRUE(Keeper().SetVolumes(40, 50));
    ASSERT_TRUE(Keeper().GetVolumes(&music, nullptr));
    EXPECT_EQ(music, 40);
    EXPECT_EQ(Keeper().GetChannelState(playing), 1);
    Keeper().StopChannel(playing);
    ASSERT_NE(Keeper().PlaySample("half"), 0u);
    EXPECT_NEAR(PeakOf(Render(10), 100, 200).left, LEVEL / 4, LEVEL / 100);

    // Music follows the music volume.
    ASSERT_TRUE(LoadOrders());
    ASSERT_TRUE(Keeper().PlayMusic("orders", 0));
    Render(20);
    const int loud = PeakOf(Render(30), 400, 800).left;
    ASSERT_TRUE(Keeper().SetVolumes(10, 50));
    EXPECT_NEAR(PeakOf(Render(30), 400, 800).left, loud / 4, loud / 40);
}

TEST_F(SoundKeeperTest, ModuleStartsAtTheRequestedTrackOrder)
{
    ASSERT_TRUE(LoadOrders());
    EXPECT_EQ(Keeper().GetTrackCount("orders"), 3u);
    EXPECT_EQ(Keeper().GetTrackCount("absent"), 0u);

    std::pair<int, int> levels[3];
    for (unsigned track = 0; track < 3; ++track) {
        ASSERT_TRUE(Keeper().PlayMusic("orders", track));
        Render(50);
        levels[track] = Level("orders");
    }
    EXPECT_GT(levels[0].first, 8000);
    EXPECT_NEAR(levels[1].first, levels[0].first / 4, levels[0].first / 40);
    EXPECT_GT(levels[2].second, 2 * levels[0].second);  // the second channel sounds on the right

    _log.Clear();
    EXPECT_FALSE(Keeper().PlayMusic("orders", 3));
    EXPECT_FALSE(Keeper().PlayMusic("absent", 0));
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(SoundKeeperTest, FadeLastsItsTimeThenStopsAndRestoresTheVolume)
{
    ASSERT_TRUE(LoadOrders());
    ASSERT_TRUE(Keeper().SetMusicVolume("orders", 80));
    ASSERT_TRUE(Keeper().PlayMusic("orders", 0));
    Render(20);
    ASSERT_TRUE(Keeper().StopMusic("orders", 100));

    Render(50);
    EXPECT_NEAR(Keeper().GetMusicVolume("orders"), 40, 2);
    const auto before_end = Render(49);
    EXPECT_GT(PeakOf(before_end).left, 0);
    Render(2);
    EXPECT_EQ(PeakOf(Render(10)).left, 0);
    EXPECT_EQ(Keeper().GetMusicVolume("orders"), 100);

    _log.Clear();
    int left = -1;
    EXPECT_FALSE(Keeper().GetMusicLevel("orders", &left, nullptr));
    EXPECT_TRUE(_log.Contains("Warning: unable to get music 'orders' level! Error code: 7"));
}

TEST_F(SoundKeeperTest, PlayDuringAFadeRestartsAtTheFadesEndFromTheTracksOrder)
{
    ASSERT_TRUE(LoadOrders());
    ASSERT_TRUE(Keeper().PlayMusic("orders", 0));
    Render(30);
    const int order0 = Level("orders").first;
    ASSERT_TRUE(Keeper().StopMusic("orders", 100));
    Render(30);
    ASSERT_TRUE(Keeper().PlayMusic("orders", 1));

    Render(40);  // still fading, still order 0
    EXPECT_LT(Keeper().GetMusicVolume("orders"), 40);
    EXPECT_NEAR(Level("orders").first, order0, order0 / 40);
    Render(60);
    EXPECT_EQ(Keeper().GetMusicVolume("orders"), 100);
    EXPECT_NEAR(Level("orders").first, order0 / 4, order0 / 40);
    EXPECT_GT(PeakOf(Render(20)).left, 0);
}

TEST_F(SoundKeeperTest, StoppingOnePieceLeavesAnothersWaitingRestart)
{
    ASSERT_TRUE(LoadOrders("first"));
    ASSERT_TRUE(LoadOrders("second"));
    ASSERT_TRUE(Keeper().PlayMusic("first", 0));
    ASSERT_TRUE(Keeper().PlayMusic("second", 2));
    Render(30);
    const int order0 = Level("first").first;
    ASSERT_TRUE(Keeper().StopMusic("first", 100));
    ASSERT_TRUE(Keeper().PlayMusic("first", 1));
    ASSERT_TRUE(Keeper().StopMusic("second", 50));

    Render(60);  // the second fade ended: the first piece still fades
    int left = 0;
    EXPECT_FALSE(Keeper().GetMusicLevel("second", &left, nullptr));
    EXPECT_LT(Keeper().GetMusicVolume("first"), 50);
    EXPECT_NEAR(Level("first").first, order0, order0 / 40);

    Render(50);
    EXPECT_EQ(Keeper().GetMusicVolume("first"), 100);
    EXPECT_NEAR(Level("first").first, order0 / 4, order0 / 40);

    // A piece played while another fades starts at once.
    ASSERT_TRUE(Keeper().StopMusic("first", 100));
    ASSERT_TRUE(Keeper().PlayMusic("second", 0));
    Render(30);
    EXPECT_NEAR(Level("second").first, order0, order0 / 40);
    EXPECT_EQ(Keeper().GetMusicVolume("second"), 100);

    // Stopping a piece drops its own waiting restart.
    ASSERT_TRUE(Keeper().PlayMusic("first", 1));
    ASSERT_TRUE(Keeper().StopMusic("first", 0));
    Render(100);
    EXPECT_FALSE(Keeper().GetMusicLevel("first", &left, nullptr));
}

TEST_F(SoundKeeperTest, StopAtOnceDuringAFadeLetsTheNextPlayStartAtOnce)
{
    ASSERT_TRUE(LoadOrders());
    ASSERT_TRUE(Keeper().PlayMusic("orders", 0));
    Render(30);
    const int order0 = Level("orders").first;
    ASSERT_TRUE(Keeper().StopMusic("orders", 100));
    Render(30);
    ASSERT_TRUE(Keeper().StopMusic("orders", 0));
    EXPECT_EQ(PeakOf(Render(10)).left, 0);

    ASSERT_TRUE(Keeper().PlayMusic("orders", 1));
    Render(30);
    EXPECT_EQ(Keeper().GetMusicVolume("orders"), 100);
    EXPECT_NEAR(Level("orders").first, order0 / 4, order0 / 40);
    // The abandoned fade's end never comes to stop the new playing.
    Render(100);
    EXPECT_GT(PeakOf(Render(20)).left, 0);
    EXPECT_EQ(Keeper().GetMusicVolume("orders"), 100);
}

// Notes every log line written while the writing thread holds the audio lock.
class LockWatchingLog : public CScopedLogCapture {
public:
    void OnLogMessage(int level, const std::string& text) override
    {
        if (platform::CAudioLock::HeldByThisThread())
            under_lock.push_back(text);
        CScopedLogCapture::OnLogMessage(level, text);
    }
    std::vector<std::string> under_lock;
};

TEST_F(SoundKeeperTest, FailedMusicCallsLogAfterTheAudioLockIsLetGo)
{
    // The keeper's piece is freed behind its back: it takes the slot a piece
    // freed just before, one generation on.
    using namespace platform;
    const AudioHandle probe = AudioLibrary().MusicLoad("Music/orders.mod");
    ASSERT_NE(probe, 0u);
    ASSERT_TRUE(AudioLibrary().MusicFree(probe));
    ASSERT_TRUE(LoadOrders());
    ASSERT_TRUE(AudioLibrary().MusicFree(
        MakeHandle(HandleKind::Music, NextGeneration(GenerationOf(probe)), SlotOf(probe))));

    LockWatchingLog log;
    EXPECT_FALSE(Keeper().PlayMusic("orders", 0));
    EXPECT_FALSE(Keeper().StopMusic("orders", 0));
    EXPECT_FALSE(Keeper().StopMusic("orders", 100));
    EXPECT_TRUE(log.Contains("Error: Unable to play music 'orders' track '0'! Error code: 4"));
    EXPECT_EQ(log.CountAt(LOG_ERROR), 3u);
    EXPECT_TRUE(log.under_lock.empty()) << log.under_lock.front();
}

TEST_F(SoundKeeperTest, ModuleChannelVolumeSilencesOneChannel)
{
    ASSERT_TRUE(LoadOrders());
    ASSERT_TRUE(Keeper().PlayMusic("orders", 0));  // only channel 0 sounds
    ASSERT_TRUE(Keeper().SetMusicChannelVolume("orders", 1, 0));
    Render(50);
    EXPECT_GT(Level("orders").first, 8000);
    ASSERT_TRUE(Keeper().SetMusicChannelVolume("orders", 0, 0));
    EXPECT_EQ(Keeper().GetMusicChannelVolume("orders", 0), 0);
    EXPECT_EQ(Keeper().GetMusicChannelVolume("orders", 2), 100);
    Render(50);
    EXPECT_EQ(Level("orders"), std::make_pair(0, 0));
    EXPECT_EQ(PeakOf(Render(10)).left, 0);

    EXPECT_FALSE(Keeper().SetMusicChannelVolume("orders", 4, 50));
    EXPECT_EQ(Keeper().GetMusicChannelVolume("orders", -1), -1);
    EXPECT_TRUE(_log.Contains("Warning: unable to set music 'orders' channel 4 volume! Error code: 5"));
    EXPECT_TRUE(_log.Contains("Warning: unable to get music 'orders' channel -1 volume! Error code: 5"));
}

// The in-game music sets its channel volumes every frame: a channel the piece
// does not have is said once per piece, not once a frame, and the calls keep
// failing while the piece's real channels keep working.
TEST_F(SoundKeeperTest, MissingChannelIsLoggedOncePerPiece)
{
    ASSERT_TRUE(LoadOrders("game"));
    ASSERT_TRUE(LoadOrders("menu"));
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_FALSE(Keeper().SetMusicChannelVolume("game", 4, frame));
        EXPECT_FALSE(Keeper().SetMusicChannelVolume("game", 7, frame));
        EXPECT_TRUE(Keeper().SetMusicChannelVolume("game", 3, frame * 25));
    }
    EXPECT_FALSE(Keeper().SetMusicChannelVolume("menu", 4, 0));
    EXPECT_FALSE(Keeper().SetMusicChannelVolume("menu", 4, 0));
    EXPECT_EQ(Keeper().GetMusicChannelVolume("game", 3), 100);
    const auto failures = [this] {
        size_t n = 0;
        for (const auto& entry : _log.Entries())
            n += entry.text.rfind("Warning: unable to set music", 0) == 0;
        return n;
    };
    EXPECT_EQ(failures(), 2u);
    EXPECT_TRUE(_log.Contains("Warning: unable to set music 'game' channel 4 volume! Error code: 5"));
    EXPECT_TRUE(_log.Contains("Warning: unable to set music 'menu' channel 4 volume! Error code: 5"));

    // A piece loaded again is a new piece, whose first failure is said again.
    ASSERT_TRUE(Keeper().FreeMusic("game"));
    ASSERT_TRUE(LoadOrders("game"));
    EXPECT_FALSE(Keeper().SetMusicChannelVolume("game", 4, 0));
    EXPECT_EQ(failures(), 3u);
}

TEST_F(SoundKeeperTest, StreamLoadsAsALoopingStreamAndPlaysFromItsBeginning)
{
    ASSERT_TRUE(Keeper().LoadMusic(MusicFileDesc{"Music/tone.ogg", {0}}, "tone"));
    ASSERT_TRUE(Keeper().PlayMusic("tone", 0));
    const auto mix = Render(450);  // the file lasts 200 ms
    EXPECT_GT(PeakOf(mix, RATE * 300 / 1000, RATE / 50).left, 12000);
    EXPECT_GT(Level("tone").first, 12000);
    EXPECT_FALSE(Keeper().SetMusicChannelVolume("tone", 0, 50));
    EXPECT_TRUE(_log.Contains("Warning: unable to set music 'tone' channel 0 volume!"));

    // A name keeps its first piece.
    EXPECT_TRUE(Keeper().LoadMusic(MusicFileDesc{"Music/orders.mod", {0, 1}}, "tone"));
    EXPECT_EQ(Keeper().GetTrackCount("tone"), 1u);
    EXPECT_FALSE(Keeper().LoadMusic(MusicFileDesc{"Music/none.mod", {0}}, "none"));
    EXPECT_FALSE(Keeper().LoadMusic(MusicFileDesc{"Sounds/broken.wav", {0}}, "broken"));
    EXPECT_TRUE(Keeper().FreeMusic("tone"));
    EXPECT_FALSE(Keeper().FreeMusic("tone"));
}

// A file whose header gives a rate far outside audio ones is refused with
// its name and rate in the log, and the game plays on without it.
TEST_F(SoundKeeperTest, AFileGivingARateThatCannotPlayIsRefusedWithItsRateLogged)
{
    const std::string vorbis = test_support::ReadFile(test_support::Fixture("sound/tone_22050.ogg"));
    std::ofstream("Music/fast.ogg", std::ios::binary) << test_support::WithVorbisRate(vorbis, 2043762210);
    std::ofstream("Sounds/level.wav", std::ios::binary | std::ios::trunc) << test_support::WithWaveFormat(
        test_support::ReadFile(test_support::Fixture("sound/level_22050.wav")), 3000000000u, 2);

    EXPECT_FALSE(Keeper().LoadMusic(MusicFileDesc{"Music\\fast.ogg", {0}}, "fast"));
    EXPECT_TRUE(_log.Contains("Error: the music file 'Music\\\\fast.ogg' gives a rate of 2043762210 Hz and 1 "
                              "channels; a sound file must give 100 to 100000 Hz and 1 to 8 channels!"));
    EXPECT_FALSE(Keeper().LoadSample("fast"));
    EXPECT_TRUE(_log.Contains("Error: the sound file 'Sounds/level.wav' gives a rate of 3000000000 Hz and 2 "
                              "channels; a sound file must give 100 to 100000 Hz and 1 to 8 channels!"));

    ASSERT_TRUE(Keeper().LoadMusic(MusicFileDesc{"Music/tone.ogg", {0}}, "tone"));
    ASSERT_TRUE(Keeper().PlayMusic("tone", 0));
    EXPECT_FALSE(Keeper().PlayMusic("fast", 0));
    EXPECT_GT(PeakOf(Render(100)).left, 12000);
}

TEST_F(SoundKeeperTest, BadTableEntriesAndMissingFilesAreLogged)
{
    EXPECT_EQ(Keeper().PlaySample("nope"), 0u);
    EXPECT_TRUE(_log.Contains("Error: sample 'nope' not found!"));
    EXPECT_TRUE(_log.Contains("Verify failed: 'LoadSample(Name)'"));

    _log.Clear();
    EXPECT_EQ(Keeper().PlaySample("missing"), 0u);
    EXPECT_TRUE(_log.Contains("Error: can't load sample! Alias: 'missing', filename: 'Sounds\\\\none.wav'. "
                              "Error code: 2"));
    EXPECT_TRUE(_log.Contains("Verify failed: 'LoadSample(Name)'"));
    EXPECT_FALSE(Keeper().LoadSample("broken"));
    EXPECT_TRUE(_log.Contains("Alias: 'broken', filename: 'Sounds\\\\broken.wav'. Error code: 3"));

    // The first entry of an alias counts.
    ASSERT_NE(Keeper().PlaySample("twice"), 0u);
    EXPECT_NEAR(PeakOf(Render(10), 100, 200).left, LEVEL / 5, LEVEL / 100);
    Render(30);

    // A rate out of range: reported when read; the sample plays at the file's
    // own rate and still at the entry's volume.
    _log.Clear();
    auto second = CreateSoundKeeper();
    EXPECT_TRUE(_log.Contains("Assert failed: 'Sample frequency must be between 100 and 100000!'"));
    _log.Clear();
    ASSERT_NE(Keeper().PlaySample("too_slow"), 0u);
    EXPECT_TRUE(_log.Entries().empty());
    const auto mix = Render(40);
    EXPECT_NEAR(PeakOf(mix, 100, 300).left, LEVEL / 2, LEVEL / 50);
    EXPECT_NEAR(static_cast<double>(FramesAbove(mix, LEVEL / 4)), 882.0, 4.0);
}

// A name a description file or a caller gives goes into the log escaped
// where its line is made: each backslash doubled, so that "\x1b" in a line
// stands for one byte and "\\x1b" for four letters, and a control character
// (a line break too) as its escape, so it can neither forge a line nor act on
// a terminal that shows the log.
TEST_F(SoundKeeperTest, NamesInItsMessagesHaveTheirBackslashesDoubledAndControlsEscaped)
{
    std::ofstream("Settings/Samples.xml")
        << "<Samples><Sample alias=\"a\\b&#27;\" file_name=\"Sounds\\x1b&#27;[2J.wav\"/></Samples>";
    _keeper = CreateSoundKeeper();
    const struct {
        const char* what;
        std::function<void()> act;
        std::string line;
    } cases[] = {
        {"a sample the table names, its file missing",
         [&] { Keeper().PlaySample("a\\b\x1b"); },
         "Error: can't load sample! Alias: 'a\\\\b\\x1b', filename: 'Sounds\\\\x1b\\x1b[2J.wav'."},
        {"a sample the table does not name",
         [&] { Keeper().PlaySample("no\\x0a\nError: forged"); },
         "Error: sample 'no\\\\x0a\\nError: forged' not found!"},
        {"a piece of music named outside the content folder",
         [&] { Keeper().LoadMusic(MusicFileDesc{"Music\\..\\..\\t\x1b.mod", {0}}, "out\\side\n"); },
         "Error: the name 'Music\\\\..\\\\..\\\\t\\x1b.mod' of the music 'out\\\\side\\n' leaves the content "
         "folder!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        _log.Clear();
        c.act();
        EXPECT_TRUE(_log.Contains(c.line)) << (_log.Entries().empty() ? "" : _log.Entries()[0].text);
    }
}

// Sound files named outside the content folder are taken as missing, though
// each of these names reaches a file that is there.
TEST_F(SoundKeeperTest, NamesLeavingTheContentFolderAreTakenAsMissing)
{
    const std::string absolute_wave = (_folder.Path() / "Sounds" / "level.wav").string();
    std::ofstream("Settings/Samples.xml") << "<Samples>"
                                             "<Sample alias=\"dotted\" file_name=\"Sounds\\.\\level.wav\"/>"
                                             "<Sample alias=\"climbing\" file_name=\"Sounds\\..\\Sounds\\level.wav\"/>"
                                             "<Sample alias=\"absolute\" file_name=\"" << absolute_wave << "\"/>"
                                             "</Samples>";
    _log.Clear();
    auto keeper = CreateSoundKeeper();
    EXPECT_TRUE(_log.Contains("Error: the name 'Sounds\\\\..\\\\Sounds\\\\level.wav' leaves the content folder, "
                              "named by 'Settings/Samples.xml' <Sample> file_name"));
    EXPECT_TRUE(_log.Contains("Error: the name '" + absolute_wave + "' leaves the content folder"));
    EXPECT_TRUE(keeper->LoadSample("dotted"));
    EXPECT_FALSE(keeper->LoadSample("climbing"));
    EXPECT_FALSE(keeper->LoadSample("absolute"));

    const std::string absolute_module = (_folder.Path() / "Music" / "orders.mod").string();
    const std::pair<std::string, std::string> names[] = {
        {absolute_module, absolute_module},
        {"Music\\..\\Music\\orders.mod", "Music\\\\..\\\\Music\\\\orders.mod"}, // shown with its backslashes doubled
    };
    for (const auto& [name, shown] : names) {
        _log.Clear();
        EXPECT_FALSE(Keeper().LoadMusic(MusicFileDesc{name, {0}}, "outside")) << name;
        EXPECT_TRUE(_log.Contains("Error: the name '" + shown + "' of the music 'outside' leaves the content folder!"));
    }
    EXPECT_TRUE(LoadOrders());
}

// A sample whose load failed is logged at its first play only: menus play a
// button's sound at every touch. Its file is not read again, even once a good
// one is put in its place, until everything is freed.
TEST_F(SoundKeeperTest, ASampleRefusedOnceIsLoggedOnceAndNotReadAgainUntilFreeAll)
{
    std::ofstream("Settings/Samples.xml") << "<Samples>"
                                             "<Sample alias=\"missing\" file_name=\"Sounds/none.wav\"/>"
                                             "<Sample alias=\"broken\" file_name=\"Sounds/broken.wav\"/>"
                                             "<Sample alias=\"odd_rate\" file_name=\"Sounds/odd.wav\"/>"
                                             "</Samples>";
    const std::string good = test_support::ReadFile(test_support::Fixture("sound/level_22050.wav"));
    std::ofstream("Sounds/odd.wav", std::ios::binary) << test_support::WithWaveFormat(good, 3000000000u, 2);
    _keeper = CreateSoundKeeper();
    _keeper->SetVolumes(100, 100);
    const struct {
        const char* alias;
        const char* file;
        std::string first; // in the first play's log
    } cases[] = {
        {"missing", "Sounds/none.wav", "Error: can't load sample! Alias: 'missing'"},
        {"broken", "Sounds/broken.wav", "Error: can't load sample! Alias: 'broken'"},
        {"odd_rate", "Sounds/odd.wav", "Error: the sound file 'Sounds/odd.wav' gives a rate of 3000000000 Hz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        _log.Clear();
        EXPECT_EQ(Keeper().PlaySample(c.alias), 0u);
        EXPECT_TRUE(_log.Contains(c.first));
        std::ofstream(c.file, std::ios::binary | std::ios::trunc) << good;
        _log.Clear();
        for (int play = 0; play < 5; ++play)
            EXPECT_EQ(Keeper().PlaySample(c.alias), 0u);
        EXPECT_FALSE(Keeper().LoadSample(c.alias));
        EXPECT_TRUE(_log.Entries().empty()) << _log.Entries()[0].text;
    }
    _log.Clear();
    EXPECT_EQ(Keeper().PlaySample("unknown"), 0u);
    EXPECT_EQ(Keeper().PlaySample("unknown"), 0u);
    EXPECT_EQ(_log.CountAt(LOG_ERROR), 1u) << "an alias the table lacks, told once";

    Keeper().FreeAll();
    for (const auto& c : cases)
        EXPECT_NE(Keeper().PlaySample(c.alias), 0u) << c.alias << ": read afresh";
}

TEST_F(SoundKeeperTest, SamplesLoadOnceAndAgainAfterFreeAll)
{
    EXPECT_TRUE(Keeper().LoadSample("full"));
    EXPECT_FALSE(Keeper().LoadSample("full"));
    EXPECT_FALSE(Keeper().LoadSample(""));
    EXPECT_EQ(Keeper().PlaySample(""), 0u);
    EXPECT_TRUE(Keeper().FreeSample("full"));
    EXPECT_FALSE(Keeper().FreeSample("full"));

    const SoundChannel channel = Keeper().PlaySample("full");
    ASSERT_TRUE(LoadOrders());
    Keeper().FreeAll();
    EXPECT_EQ(Keeper().GetChannelState(channel), 0);
    EXPECT_EQ(Keeper().GetTrackCount("orders"), 0u);
    EXPECT_NE(Keeper().PlaySample("full"), 0u);
    EXPECT_NEAR(PeakOf(Render(5), 40, 100).left, LEVEL, LEVEL / 50);
}

TEST_F(SoundKeeperTest, PauseHoldsEverythingUntilStart)
{
    const SoundChannel channel = Keeper().PlaySample("slow");
    ASSERT_TRUE(LoadOrders());
    ASSERT_TRUE(Keeper().SetMusicVolume("orders", 0));  // heard on its level meter only
    ASSERT_TRUE(Keeper().PlayMusic("orders", 0));
    ASSERT_TRUE(Keeper().Pause());
    EXPECT_EQ(Keeper().GetChannelState(channel), 3);
    EXPECT_EQ(PeakOf(Render(50)).left, 0);
    int left = 0;
    EXPECT_FALSE(Keeper().GetMusicLevel("orders", &left, nullptr));

    ASSERT_TRUE(Keeper().Start());
    EXPECT_EQ(Keeper().GetChannelState(channel), 1);
    EXPECT_NEAR(static_cast<double>(FramesAbove(Render(60), LEVEL / 2)), 1764.0, 4.0);  // the whole sample
    EXPECT_GT(Level("orders").first, 8000);
}

TEST_F(SoundKeeperTest, SilentOutputIsReportedOnceAtStart)
{
    _log.Clear();
    auto keeper = CreateSoundKeeper();
    EXPECT_TRUE(_log.Contains("Warning: no audio output device, sound is silent!"));
    keeper->PlaySample("full");
    EXPECT_FALSE(_log.Contains("Error"));
    EXPECT_EQ(std::count_if(_log.Entries().begin(), _log.Entries().end(),
                            [](const auto& entry) { return entry.text.find("silent") != std::string::npos; }),
              1);
}

TEST(ShippedSamples, EveryAliasLoads)
{
    test_support::ScopedDataHome home;
    ScopedWorkingDir working(test_support::ShippedData(""));
    CScopedLogCapture log;
    auto keeper = CreateSoundKeeper();
    log.Clear();
    CXMLFile table("Settings/Samples.xml");
    const CXMLNodeList samples = table.SelectNodes("//Samples/Sample");
    ASSERT_GT(samples.GetCount(), 0);
    for (int i = 0; i < samples.GetCount(); ++i) {
        const std::string alias = samples.GetNode(i).GetAttribute("alias", "");
        EXPECT_TRUE(keeper->LoadSample(alias)) << alias;
    }
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(keeper->LoadMusic(MusicFileDesc{"Music/tunes.mod", {0, 2}}, "tunes"));
    EXPECT_TRUE(keeper->PlayMusic("tunes", 1));
}

} // namespace
