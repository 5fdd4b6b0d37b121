// The audio library on SDL's silent driver with manual mixing: every mixing
// pass runs inside RenderMix, so what the tests hear is exact and repeatable.
// Fixtures (tests/fixtures/sound): level_22050.wav, 20 ms of a constant level
// 16000 at 22050 Hz (made by tools/make_sounds); orders.mod, a module whose
// orders differ in loudness (same tool); tone_22050.ogg, 0.2 s of a square
// wave at half scale, 22050 Hz mono (sox).
#include "platform/audio_library.h"
#include "platform/sample_bank.h"
#include "support/mix_analysis.h"
#include "support/sound_headers.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using namespace platform;
using test_support::Fixture;
using test_support::PeakOf;

// The output rate every test opens with; Render turns milliseconds into frames with it, so 50 ms
// is 44100 * 50 / 1000 = 2205 frames, and the 22050 Hz files are half this rate.
constexpr int RATE = 44100;

// Each test starts on an opened, started output with all three global volumes at 100 and ends with
// every handle its helpers recorded handed back, so that what one test loads does not sound in the
// next.
class AudioLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed open aborts the test here, before any handle is made.
        ASSERT_TRUE(Audio().Init(AudioConfig{RATE, MANUAL_MIX_CHUNK_FRAMES, true}));
        // Started so that a channel played later reports Playing;
        // PausedOutputHoldsPlaybacksAndSlides shows that a channel played on a paused output
        // reports Paused instead.
        Audio().Start();
        // Full volume keeps the peaks equal to the files' own levels: two playbacks of the 16000
        // level sum to about 32000.
        for (GlobalVolume which : {GlobalVolume::Music, GlobalVolume::Stream, GlobalVolume::Sample})
            Audio().SetGlobalVolume(which, 100);
    }
    // The results are not checked, so a handle the test already freed, or a 0 from a failed load,
    // is passed again without failing the test.
    void TearDown() override
    {
        for (AudioHandle sample : _samples)
            Audio().SampleFree(sample);
        for (AudioHandle music : _modules)
            Audio().MusicFree(music);
        for (AudioHandle stream : _streams)
            Audio().StreamFree(stream);
    }

    static CAudioLibrary& Audio() { return AudioLibrary(); }

    // max_playbacks caps how many playbacks of the sample sound at once (two in the first test,
    // where a third takes over the oldest); rate -1 keeps the file's own rate, and any other value
    // fixes the rate at load. The handle is recorded even when it is 0.
    AudioHandle LoadSample(int max_playbacks, int rate = -1)
    {
        const AudioHandle sample = Audio().SampleLoad(Fixture("sound/level_22050.wav").string(), max_playbacks, rate);
        _samples.push_back(sample);
        return sample;
    }
    AudioHandle LoadModule()
    {
        const AudioHandle music = Audio().MusicLoad(Fixture("sound/orders.mod").string());
        _modules.push_back(music);
        return music;
    }
    AudioHandle LoadStream(bool loop)
    {
        const AudioHandle stream = Audio().StreamCreateFile(Fixture("sound/tone_22050.ogg").string(), loop);
        _streams.push_back(stream);
        return stream;
    }
    // Mixes exactly RATE * milliseconds / 1000 frames, so 400 ms is 17640 frames; integer division
    // drops any fraction.
    static std::vector<int16_t> Render(int milliseconds) { return Audio().RenderMix(RATE * milliseconds / 1000); }

    std::vector<AudioHandle> _samples, _modules, _streams;
};

TEST_F(AudioLibraryTest, TakenOverPlaybackLeavesItsOldHandleStale)
{
    // Two playbacks at most, so the third request below has no free one left.
    const AudioHandle sample = LoadSample(2);
    ASSERT_NE(sample, 0u);
    const AudioHandle first = Audio().SampleGetChannel(sample);
    const AudioHandle second = Audio().SampleGetChannel(sample);
    ASSERT_TRUE(Audio().ChannelPlay(first, true));
    ASSERT_TRUE(Audio().ChannelPlay(second, true));
    // Both playbacks are busy, so this one takes over the first, which the checks below show
    // stopped while the second keeps playing.
    const AudioHandle third = Audio().SampleGetChannel(sample);
    ASSERT_TRUE(Audio().ChannelPlay(third, true));

    EXPECT_NE(third, first);
    EXPECT_EQ(Audio().ChannelIsActive(first), ChannelState::Stopped);
    // The stale handle is refused with AUDIO_ERROR_HANDLE rather than acting on the playback that
    // took its place.
    EXPECT_FALSE(Audio().ChannelStop(first));
    EXPECT_EQ(Audio().ErrorCode(), AUDIO_ERROR_HANDLE);
    // Volume 0 here would silence the third playback if the stale handle still reached it; the
    // peak of about 32000 below proves it did not.
    EXPECT_FALSE(Audio().ChannelSetAttributes(first, AUDIO_KEEP_RATE, 0, AUDIO_KEEP_PAN));
    EXPECT_EQ(Audio().ChannelIsActive(second), ChannelState::Playing);
    EXPECT_EQ(Audio().ChannelIsActive(third), ChannelState::Playing);

    // Two playbacks at full volume, none silenced by the stale calls.
    EXPECT_NEAR(PeakOf(Render(5)).left, 32000, 1000);

    // A freed sample takes its playbacks with it.
    ASSERT_TRUE(Audio().SampleFree(sample));
    // Freeing the sample stops its playbacks, and it hands out no more channels, so the next
    // render is silent.
    EXPECT_EQ(Audio().ChannelIsActive(third), ChannelState::Stopped);
    EXPECT_FALSE(Audio().SampleGetChannel(sample));
    EXPECT_EQ(PeakOf(Render(5)).left, 0);
}

// Six attempts against a cap of four playbacks: if a refused Play kept its mixer channel, the
// fifth request could not get the first slot again.
TEST_F(AudioLibraryTest, PlaybackThatCannotStartGivesItsChannelBack)
{
    // A sound shorter than one output frame, which the mixer refuses to play.
    CAudioLock lock;
    CSampleBank bank;
    bank.Attach();
    AudioHandle sample = 0;
    // A sample of length below one output frame at the output rate, with room for four playbacks.
    ASSERT_EQ(bank.Add(DecodedSample{{0, 0}, RATE, {}}, 4, sample), AUDIO_OK);
    size_t first_slot = 0;
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE(attempt);
        AudioHandle channel = 0;
        ASSERT_EQ(bank.GetChannel(sample, channel), AUDIO_OK);
        if (attempt == 0)
            first_slot = SlotOf(channel);
        // The same slot each time shows that the refused playback gave its channel back.
        EXPECT_EQ(SlotOf(channel), first_slot) << "the mixer channel of the failed playback is free again";
        EXPECT_EQ(bank.Play(channel, true, false), AUDIO_ERROR_NOPLAY);
        ChannelState state = ChannelState::Playing;
        // The handle is dropped along with the channel, so State and Stop both answer
        // AUDIO_ERROR_HANDLE.
        EXPECT_EQ(bank.State(channel, false, state), AUDIO_ERROR_HANDLE) << "its handle reaches nothing";
        EXPECT_EQ(bank.Stop(channel), AUDIO_ERROR_HANDLE);
    }
    EXPECT_EQ(bank.Free(sample), AUDIO_OK);
}

// The rate is fixed at 30000 at load, and volume 40 and pan 25 are set once; no case resets them,
// so a case accepted in error would show in every later check.
TEST_F(AudioLibraryTest, ChannelAttributesAreCheckedAndMarkedValuesKept)
{
    const AudioHandle sample = LoadSample(1, 30000);
    const AudioHandle channel = Audio().SampleGetChannel(sample);
    // AUDIO_KEEP_RATE leaves the fixed rate alone while volume and pan are set.
    ASSERT_TRUE(Audio().ChannelSetAttributes(channel, AUDIO_KEEP_RATE, 40, 25));
    struct Case {
        int rate, volume, pan;
        bool ok;
        int error;
    };
    // Out of range are rates 50 and 100001, volume 101 and pan -102. A real rate other than the
    // fixed one gives AUDIO_ERROR_NOTAVAIL. The keep markers, AUDIO_ORIGINAL_RATE and the fixed
    // rate itself succeed and change nothing.
    const Case cases[] = {
        {50, 10, 0, false, AUDIO_ERROR_ILLPARAM},
        {100001, 10, 0, false, AUDIO_ERROR_ILLPARAM},
        {AUDIO_KEEP_RATE, 101, 0, false, AUDIO_ERROR_ILLPARAM},
        {AUDIO_KEEP_RATE, 10, -102, false, AUDIO_ERROR_ILLPARAM},
        {22050, 10, 0, false, AUDIO_ERROR_NOTAVAIL},  // the rate is fixed at load
        {AUDIO_KEEP_RATE, AUDIO_KEEP_VOLUME, AUDIO_KEEP_PAN, true, AUDIO_OK},
        {AUDIO_ORIGINAL_RATE, AUDIO_KEEP_VOLUME, AUDIO_KEEP_PAN, true, AUDIO_OK},
        {30000, AUDIO_KEEP_VOLUME, AUDIO_KEEP_PAN, true, AUDIO_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.volume << " " << c.pan);
        EXPECT_EQ(Audio().ChannelSetAttributes(channel, c.rate, c.volume, c.pan), c.ok);
        EXPECT_EQ(Audio().ErrorCode(), c.error);
        int rate = 0, volume = 0, pan = 0;
        ASSERT_TRUE(Audio().ChannelGetAttributes(channel, &rate, &volume, &pan));
        EXPECT_EQ(rate, 30000);
        EXPECT_EQ(volume, 40);
        EXPECT_EQ(pan, 25);
    }
}

// The file is 0.2 s at 22050 Hz. Each window starts at 190, 210 or 390 ms (frames 8379, 9261 and
// 17199) and is RATE / 100 = 441 frames (10 ms) long. The half-scale square wave peaks near 16384,
// so the threshold of 12000 separates sound from silence.
TEST_F(AudioLibraryTest, StreamPlaysResampledAndLoopsOnlyWhenAsked)
{
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        const AudioHandle stream = LoadStream(loop);
        ASSERT_NE(stream, 0u) << Audio().ErrorCode();
        ASSERT_TRUE(Audio().ChannelPlay(stream, true));
        const auto mix = Render(400);
        // The 0.2 s file lasts 0.2 s of output although its rate is half the output's.
        EXPECT_GT(PeakOf(mix, RATE * 190 / 1000, RATE / 100).left, 12000);
        // Past the end of the file only a looping stream still sounds.
        EXPECT_EQ(PeakOf(mix, RATE * 210 / 1000, RATE / 100).left > 12000, loop);
        EXPECT_EQ(PeakOf(mix, RATE * 390 / 1000, RATE / 100).left > 12000, loop);
        // A stream played once has stopped by 400 ms; a looping one is still playing.
        EXPECT_EQ(Audio().ChannelIsActive(stream) == ChannelState::Playing, loop);
        Audio().ChannelStop(stream);
    }
}

// Records what the slide-end procedure saw, for the test thread to check afterwards.
struct SlideProbe {
    int calls = 0;
    AudioHandle channel = 0;
    std::thread::id thread;
    int volume_seen = -1;
};

// The procedure reads the volume back from inside the call, passing nullptr for the attributes it
// does not want.
void CountSlideEnd(AudioHandle, AudioHandle channel, uint32_t, void* user)
{
    auto& probe = *static_cast<SlideProbe*>(user);
    ++probe.calls;
    probe.channel = channel;
    probe.thread = std::this_thread::get_id();
    AudioLibrary().ChannelGetAttributes(channel, nullptr, &probe.volume_seen, nullptr);
}

TEST_F(AudioLibraryTest, SlideEndsOnTimeAndCallsItsProcedureOnceOnTheMixingThread)
{
    const AudioHandle music = LoadModule();
    ASSERT_NE(music, 0u);
    ASSERT_TRUE(Audio().ChannelPlay(music, true));
    // Looping keeps the module playing past the slide, so the slide, not the end of the music, is
    // what ends.
    ASSERT_TRUE(Audio().ChannelSetLoop(music, true));
    SlideProbe probe;
    ASSERT_NE(Audio().ChannelSetSlideEndSync(music, &CountSlideEnd, &probe), 0u);
    // Volume from 100 down to 0 over 100 ms.
    ASSERT_TRUE(Audio().ChannelSlideAttributes(music, AUDIO_KEEP_RATE, 0, AUDIO_KEEP_PAN, 100));
    // A slide that also changes the rate of music is refused, and the first slide goes on, as the
    // reading at 50 ms shows.
    EXPECT_FALSE(Audio().ChannelSlideAttributes(music, 22050, 0, AUDIO_KEEP_PAN, 100));

    Render(50);
    int volume = 0;
    Audio().ChannelGetAttributes(music, nullptr, &volume, nullptr);
    // Halfway through a linear slide: 100 - 100 * 50 / 100 = 50, with 2 of slack.
    EXPECT_NEAR(volume, 50, 2);
    EXPECT_TRUE(Audio().ChannelIsSliding(music));
    EXPECT_EQ(probe.calls, 0);

    // 2205 + 2160 = 4365 frames, just short of the 4410 frames in 100 ms, so the slide has not
    // ended yet.
    Render(49);
    EXPECT_EQ(probe.calls, 0);
    // 88 more frames reach 4453, past 4410, so the slide ends inside this pass.
    Render(2);
    EXPECT_FALSE(Audio().ChannelIsSliding(music));
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.channel, music);
    // The procedure runs once the volume has reached the end of the slide.
    EXPECT_EQ(probe.volume_seen, 0);
    // Although Render drives the mix, the procedure runs on a thread other than the test's.
    EXPECT_NE(probe.thread, std::this_thread::get_id());

    // One-time: the next slide ends without calling it again.
    Audio().ChannelSlideAttributes(music, AUDIO_KEEP_RATE, 100, AUDIO_KEEP_PAN, 10);
    // The 10 ms slide ends within 20 ms, yet the procedure is not called again.
    Render(20);
    EXPECT_EQ(probe.calls, 1);
}

// While the output is paused, a newly played sample waits, the music's slide does not advance and
// the mix is silent. Both resume on Start.
TEST_F(AudioLibraryTest, PausedOutputHoldsPlaybacksAndSlides)
{
    const AudioHandle channel = Audio().SampleGetChannel(LoadSample(1));
    const AudioHandle music = LoadModule();
    Audio().ChannelPlay(music, true);
    Audio().ChannelSetAttributes(music, AUDIO_KEEP_RATE, 0, AUDIO_KEEP_PAN);
    Audio().ChannelSlideAttributes(music, AUDIO_KEEP_RATE, 100, AUDIO_KEEP_PAN, 10);

    ASSERT_TRUE(Audio().Pause());
    ASSERT_TRUE(Audio().ChannelPlay(channel, true));
    EXPECT_EQ(Audio().ChannelIsActive(channel), ChannelState::Paused);
    EXPECT_EQ(Audio().ChannelIsActive(music), ChannelState::Paused);
    // While paused, no level is given, only AUDIO_LEVEL_ERROR.
    EXPECT_EQ(Audio().ChannelGetLevel(music), AUDIO_LEVEL_ERROR);
    EXPECT_EQ(PeakOf(Render(50)).left, 0);
    // The 10 ms slide is still running after 50 ms of paused output.
    EXPECT_TRUE(Audio().ChannelIsSliding(music));

    ASSERT_TRUE(Audio().Start());
    EXPECT_EQ(Audio().ChannelIsActive(channel), ChannelState::Playing);
    const auto mix = Render(20);
    // The first 32 frames already hold the sample's 16000 level, so it begins at its start once
    // the output runs.
    EXPECT_GT(PeakOf(mix, 0, 32).left, 15000);  // the sample from its start
    // The slide ends within the 20 ms rendered after Start.
    EXPECT_FALSE(Audio().ChannelIsSliding(music));
}

TEST_F(AudioLibraryTest, UnreadableFilesAreRefusedWithTheirReason)
{
    test_support::TempDir dir;
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir.Path() / name, std::ios::binary) << bytes;
        return (dir.Path() / name).string();
    };
    const std::string wave = test_support::ReadFile(Fixture("sound/level_22050.wav"));
    const std::string module = test_support::ReadFile(Fixture("sound/orders.mod"));
    const std::string vorbis = test_support::ReadFile(Fixture("sound/tone_22050.ogg"));
    struct Case {
        const char* what;
        std::string path;
        int error;
    };
    // Files that cannot be opened or hold nothing give AUDIO_ERROR_FILEOPEN; files with bytes of
    // the wrong or cut shape give AUDIO_ERROR_FORMAT, and each kind of load reports the same
    // reason.
    const Case cases[] = {
        {"missing", (dir.Path() / "none.wav").string(), AUDIO_ERROR_FILEOPEN},
        {"folder", dir.Path().string(), AUDIO_ERROR_FILEOPEN},
        {"empty", write("empty", ""), AUDIO_ERROR_FILEOPEN},
        {"text", write("text", "just some words, no sound"), AUDIO_ERROR_FORMAT},
        {"wave header only", write("head.wav", wave.substr(0, 30)), AUDIO_ERROR_FORMAT},
        {"wave without data", write("nodata.wav", wave.substr(0, 44)), AUDIO_ERROR_FORMAT},
        {"module cut inside its sample records", write("cut.mod", module.substr(0, 600)), AUDIO_ERROR_FORMAT},
        {"vorbis header only", write("cut.ogg", vorbis.substr(0, 60)), AUDIO_ERROR_FORMAT},
    };
    // Each path is tried as a sample, as music and as a stream, and each call sets the error code
    // afresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Audio().SampleLoad(c.path, 1, -1), 0u);
        EXPECT_EQ(Audio().ErrorCode(), c.error);
        EXPECT_EQ(Audio().MusicLoad(c.path), 0u);
        EXPECT_EQ(Audio().ErrorCode(), c.error);
        EXPECT_EQ(Audio().StreamCreateFile(c.path, true), 0u);
        EXPECT_EQ(Audio().ErrorCode(), c.error);
    }
    // Each kind of file opens only as its own kind.
    EXPECT_EQ(Audio().MusicLoad(Fixture("sound/tone_22050.ogg").string()), 0u);
    EXPECT_EQ(Audio().StreamCreateFile(Fixture("sound/orders.mod").string(), true), 0u);
    EXPECT_EQ(Audio().SampleLoad(Fixture("sound/orders.mod").string(), 1, -1), 0u);
}

// A file's own rate and channel count are checked before the resampler
// sees them: a rate of two billion had it ask for a negative buffer. A sample
// given a rate of its own is refused all the same, as its file is damaged.
TEST_F(AudioLibraryTest, FilesGivingARateOrChannelsThatCannotPlayAreRefusedWithThem)
{
    test_support::TempDir dir;
    const std::string wave = test_support::ReadFile(Fixture("sound/level_22050.wav"));
    const std::string vorbis = test_support::ReadFile(Fixture("sound/tone_22050.ogg"));
    struct Case {
        const char* what;
        std::string name;
        std::string bytes;
        int64_t rate;    // what the refusal reports; 0: the file plays
        int channels;
    };
    const Case cases[] = {
        {"vorbis at two billion Hz", "fast.ogg", test_support::WithVorbisRate(vorbis, 2043762210), 2043762210, 1},
        {"vorbis at 99 Hz", "slow.ogg", test_support::WithVorbisRate(vorbis, 99), 99, 1},
        {"vorbis at the highest rate", "top.ogg", test_support::WithVorbisRate(vorbis, 100000), 0, 0},
        {"wave at two billion Hz", "fast.wav", test_support::WithWaveFormat(wave, 2043762210, 1), 2043762210, 1},
        {"wave at 2^32 - 1 Hz", "top.wav", test_support::WithWaveFormat(wave, 0xFFFFFFFFu, 1), 0xFFFFFFFFLL, 1},
        {"wave at 0 Hz", "zero.wav", test_support::WithWaveFormat(wave, 0, 1), 0, 1},
        {"wave of nine channels", "nine.wav", test_support::WithWaveFormat(wave, 22050, 9), 22050, 9},
        {"wave of no channel", "none.wav", test_support::WithWaveFormat(wave, 22050, 0), 22050, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = dir.Path() / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        // A file plays only when both expected values are 0, so "wave at 0 Hz" with one channel is
        // a refusal that reports rate 0.
        const bool plays = c.rate == 0 && c.channels == 0;
        const bool is_vorbis = c.name.ends_with(".ogg");
        // A rate given at load does not save a file whose own rate or channels are out of range.
        for (const int rate : {-1, 22050}) {
            const AudioHandle sample = Audio().SampleLoad(path.string(), 1, rate);
            if (sample != 0)
                _samples.push_back(sample);
            EXPECT_EQ(sample != 0, plays) << rate;
            if (!plays) {
                EXPECT_EQ(Audio().ErrorCode(), AUDIO_ERROR_RANGE) << rate;
                EXPECT_EQ(Audio().RefusedFormat().rate, c.rate);
                EXPECT_EQ(Audio().RefusedFormat().channels, c.channels);
            }
        }
        // Only Vorbis files are tried as streams here.
        if (!is_vorbis)
            continue;
        const AudioHandle stream = Audio().StreamCreateFile(path.string(), true);
        if (stream != 0)
            _streams.push_back(stream);
        EXPECT_EQ(stream != 0, plays);
        if (!plays) {
            EXPECT_EQ(Audio().ErrorCode(), AUDIO_ERROR_RANGE);
            EXPECT_EQ(Audio().RefusedFormat().rate, c.rate);
        }
    }
    // The streams that open play.
    ASSERT_EQ(_streams.size(), 1u);
    ASSERT_TRUE(Audio().ChannelPlay(_streams[0], true));
    EXPECT_GT(PeakOf(Render(100)).left, 10000);
}

TEST_F(AudioLibraryTest, WaveFilesAreCheckedBeforeTheirHeadersSizeAnything)
{
    test_support::TempDir dir;
    const std::string wave = test_support::ReadFile(Fixture("sound/level_22050.wav"));
    const size_t data = wave.find("data");
    const size_t format = wave.find("fmt ");
    ASSERT_NE(data, std::string::npos);
    ASSERT_NE(format, std::string::npos);
    // Overwrites bytes in a fresh copy of the fixture, so each case differs from the fixture only
    // where it names.
    const auto patched = [&](size_t at, std::string bytes) {
        std::string copy = wave;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
    };
    // In a RIFF wave, the four bytes after "data" are the chunk's little-endian size, so 00 00 00
    // 80 claims 2^31 bytes. Eight bytes after "fmt " sits the format tag, where 2 replaces plain
    // PCM. A format chunk of 8 bytes is shorter than the 16 that PCM needs.
    const Case cases[] = {
        {"as made", wave, true},
        {"data chunk claiming 2 GiB", patched(data + 4, std::string("\x00\x00\x00\x80", 4)), false},
        {"data chunk one byte past the end",
         patched(data + 4, std::string(1, char(wave.size() - data - 7)) + std::string(3, '\0')), false},
        {"compressed format (ADPCM)", patched(format + 8, std::string("\x02\x00", 2)), false},
        {"format chunk too short", patched(format + 4, std::string("\x08\x00\x00\x00", 4)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = dir.Path() / "sample.wav";
        // Every case writes the same path, replacing the previous case's file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        const AudioHandle sample = Audio().SampleLoad(path.string(), 1, -1);
        EXPECT_EQ(sample != 0, c.loads);
        if (sample != 0)
            _samples.push_back(sample);
        else
            EXPECT_EQ(Audio().ErrorCode(), AUDIO_ERROR_FORMAT);
    }
}

TEST_F(AudioLibraryTest, ModulesAndStreamsAreFreedEachByTheirOwnCall)
{
    const AudioHandle module = LoadModule();
    const AudioHandle stream = LoadStream(true);
    EXPECT_FALSE(Audio().MusicFree(stream));
    EXPECT_FALSE(Audio().StreamFree(module));
    // A stream has no music channels, so this gives AUDIO_ERROR_NOTAVAIL rather than a handle
    // error.
    EXPECT_EQ(Audio().MusicSetChannelVolume(stream, 0, 50), false);
    EXPECT_EQ(Audio().ErrorCode(), AUDIO_ERROR_NOTAVAIL);
    // The module's channels 0 to 3 answer, with full volume at 100; channel 4 gives -1.
    EXPECT_EQ(Audio().MusicGetChannelVolume(module, 4), -1);
    EXPECT_EQ(Audio().MusicGetChannelVolume(module, 3), 100);
    EXPECT_TRUE(Audio().MusicFree(module));
    EXPECT_TRUE(Audio().StreamFree(stream));
    // After its own free call, neither handle plays.
    EXPECT_FALSE(Audio().ChannelPlay(module, true));
    EXPECT_FALSE(Audio().ChannelPlay(stream, true));
}

// The program closes the output at its end: the mixing thread is gone then,
// and an output opened again plays what was loaded before, music included.
TEST_F(AudioLibraryTest, AClosedOutputEndsItsMixingThreadAndOpensAgain)
{
    const AudioHandle sample = LoadSample(1);
    const AudioHandle stream = LoadStream(true);
    ASSERT_NE(sample, 0u);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(Audio().ChannelPlay(stream, true));
    // The thread names itself once it runs.
    for (int wait = 0; wait < 500 && test_support::ThreadsNamed("SDLAudio") == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(test_support::ThreadsNamed("SDLAudio"), 0);

    Audio().Close();
    // Close has ended the mixing thread by the time it returns.
    EXPECT_EQ(test_support::ThreadsNamed("SDLAudio"), 0);
    // A second Close on an already closed output must pass without harm to the reopen below.
    Audio().Close();

    // Reopened with the same settings as SetUp, followed by Start, as SetUp does.
    ASSERT_TRUE(Audio().Init(AudioConfig{RATE, MANUAL_MIX_CHUNK_FRAMES, true}));
    Audio().Start();
    // The sample loaded before Close still hands out channels after the reopen.
    const AudioHandle channel = Audio().SampleGetChannel(sample);
    ASSERT_TRUE(Audio().ChannelPlay(channel, true));
    ASSERT_TRUE(Audio().ChannelPlay(stream, true));
    const auto mix = Render(20);
    // The sample's level and the stream's half-scale square wave together.
    EXPECT_GT(PeakOf(mix).left, 16000 + 12000);
}

} // namespace
