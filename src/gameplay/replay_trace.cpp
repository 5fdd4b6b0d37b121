/*
 * Turns a level's frame-by-frame outcome into text and back, compares two traces, and drives a
 * level through the game to produce one. PlayTracedLevel sets the starting state, starts the
 * level, advances a hand-driven clock when present, runs the caller's steer callback and one game
 * frame per iteration, samples the hero and score, then records the end and destroys the level.
 * PlayDemoLevel and PlayRecordedLevel differ in the start state, whether episode end stops the
 * loop, and whether the episode is restarted first. Write and Read must agree on the line formats
 * that FirstDifference's comparison depends on.
 */
#include "gameplay/replay_trace.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "engine/file_opener.h"
#include "engine/log_file.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_hero.h"
#include "gameplay/level_descr.h"
#include "platform/clock.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"

namespace {

std::string FloatText(float value)
{
    char buffer[32];
    // Calling to_chars without a format gives the shortest text that parses back to the same
    // float; 32 chars hold any float written this way.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Splits a line at spaces.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

template <typename T>
bool Parse(const std::string& word, T& value)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    // The whole word must be consumed, so "12x" fails. from_chars also rejects a leading '+', and
    // a '-' for the unsigned tick.
    return result.ec == std::errc() && result.ptr == end;
}

std::string SampleText(const CReplayTrace::Sample& s)
{
    return "hero at (" + FloatText(s.x) + ", " + FloatText(s.y) + "), score " + std::to_string(s.score);
}

std::string EndText(const CReplayTrace::End& e)
{
    return "score " + std::to_string(e.score) + ", kills " + std::to_string(e.kills) + ", exit code " +
           std::to_string(e.exit_code) + ", state " + std::to_string(e.state);
}

} // namespace

std::string CReplayTrace::PathBeside(const std::string& recording)
{
    // With "demos\Level_0.dat" the result is "demos/Level_0.trace". A dot only counts after the
    // last slash, so "dir.v/Level_0" becomes "dir.v/Level_0.trace" rather than "dir.trace".
    std::string path = recording;
    for (char& c : path)
        c = c == '\\' ? '/' : c;
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path + ".trace";
}

std::string CReplayTrace::Write() const
{
    std::string text = "# tick, hero x, hero y, score; then the end: score, kills, exit code, game state\n";
    for (const Sample& s : samples)
        text += std::to_string(s.tick) + ' ' + FloatText(s.x) + ' ' + FloatText(s.y) + ' ' +
                std::to_string(s.score) + '\n';
    text += "end " + std::to_string(end.score) + ' ' + std::to_string(end.kills) + ' ' +
            std::to_string(end.exit_code) + ' ' + std::to_string(end.state) + '\n';
    return text;
}

bool CReplayTrace::Read(const std::string& text, std::string& error)
{
    // The trace is reset first, so a failed read leaves no samples from an earlier trace.
    samples.clear();
    end = {};
    std::istringstream in(text);
    bool ended = false;
    // Every line is counted, including comments and blank ones, so the reported number matches the
    // text's own lines.
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> words = Words(line);
        // Any line other than a comment after the end line makes the text malformed.
        bool ok = !ended;
        if (ok && words.size() == 5 && words[0] == "end") {
            ok = Parse(words[1], end.score) && Parse(words[2], end.kills) && Parse(words[3], end.exit_code) &&
                 Parse(words[4], end.state);
            ended = true;
        } else if (ok && words.size() == 4) {
            Sample s;
            ok = Parse(words[0], s.tick) && Parse(words[1], s.x) && Parse(words[2], s.y) && Parse(words[3], s.score);
            if (ok)
                samples.push_back(s);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + " is malformed";
            return false;
        }
    }
    if (!ended) {
        error = "the end line is missing";
        return false;
    }
    return true;
}

bool CReplayTrace::Save(const std::string& path) const
{
    const std::string text = Write();
    if (platform::WriteFileAtomically(path, text.data(), text.size()))
        return true;
    GetLog().Print(LOG_ERROR, "Error: cannot create file %s!", platform::EscapedName(path).c_str());
    return false;
}

bool CReplayTrace::Load(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!FOP::CFileOpener::Instance().ReadFile(path, bytes)) {
        GetLog().Print(LOG_ERROR, "Error: cannot read trace %s!", platform::EscapedName(path).c_str());
        return false;
    }
    std::string error;
    if (!Read(std::string(bytes.begin(), bytes.end()), error)) {
        GetLog().Print(LOG_ERROR, "Error: trace %s: %s!", platform::EscapedName(path).c_str(), error.c_str());
        return false;
    }
    return true;
}

std::string CReplayTrace::FirstDifference(const CReplayTrace& actual) const
{
    // Samples are compared pairwise first, so a mismatch inside the shared length is reported
    // before any difference in length.
    const size_t common = std::min(samples.size(), actual.samples.size());
    for (size_t i = 0; i < common; ++i) {
        const Sample& want = samples[i];
        const Sample& got = actual.samples[i];
        if (!(want == got))
            return "desync at tick " + std::to_string(want.tick) + ": " + SampleText(got) + " (tick " +
                   std::to_string(got.tick) + "), recorded " + SampleText(want);
    }
    if (samples.size() != actual.samples.size())
        return "desync after tick " + std::to_string(common ? samples[common - 1].tick : 0) + ": the replay ran " +
               std::to_string(actual.samples.size()) + " ticks, the recording " + std::to_string(samples.size());
    if (!(end == actual.end))
        return "the end differs: " + EndText(actual.end) + ", recorded " + EndText(end);
    return {};
}

namespace {

// A traced level's start: the first secondary gun with 30 rounds.
GameStateDesc StartState(int difficulty, int lives, int score, const PrimaryCannonType& gun)
{
    GameStateDesc state;
    state.difficulty = difficulty;
    state.lives = lives;
    state.score = score;
    state.active_sg = 0;
    state.sg_count = 30;
    state.pg_power = gun;
    return state;
}

} // namespace

GameStateDesc DemoStartState(const std::vector<PrimaryCannonType>& powerups, std::size_t level)
{
    // A level with no entry in powerups starts with a default-constructed PrimaryCannonType.
    return StartState(2, 3, 4278, level < powerups.size() ? powerups[level] : PrimaryCannonType());
}

GameStateDesc RecordedStartState(const CLevelDescr& level)
{
    return StartState(1, 9, 0, level.max_powerup);
}

namespace {

// The loop of a traced level: a demonstration (`demo`) ends at its length
// by the frame's own rule; a play-through ends by the normal rules, and
// at the last level of an episode with the episode's end (the statistics or
// the game-won dialog, which wait for the player).
bool PlayTracedLevel(c3DGame& game, CLevelDescr& level, const GameStateDesc& start, bool demo, bool last_level,
                     int frame_limit, const std::function<void(int)>& steer, CReplayTrace& trace)
{
    // The trace is cleared before any early return, so a level that fails to start leaves an empty
    // trace.
    trace = {};
    game.setGameState(start);
    // The recorded-input flag is set only for play-throughs and only while InitLevel runs, then
    // turned off again.
    game.SetRecordedInput(!demo);
    const bool started = game.InitLevel(&level, last_level, 0, demo);
    game.SetRecordedInput(false);
    if (!started)
        return false;
    // A play-through starts at the rank of a new player: the rank kept in the
    // profiles would otherwise change what the hero is given when it dies.
    if (!demo)
        game.SetPlayerRank(0.0f);
    const auto* hero = dynamic_cast<const CGameHero*>(game.GetHero());
    const auto episode_ended = [&game] {
        return game.GetCurrentState() == gsNextEpisode || game.GetCurrentState() == gsGameWon;
    };
    // Under a clock driven by hand (the recorder's, the tests'), every frame
    // moves it on by a frame step, as the game's loop sees time pass: what is
    // timed by the clock (the mission's standing) then comes out the same on
    // every run.
    auto* clock = dynamic_cast<platform::CManualClock*>(&platform::Clock());
    // A demonstration ignores the episode's end and stops only at the frame limit or on a nonzero
    // exit code.
    for (int frame = 0; frame < frame_limit && game.GetExitCode() == 0 && (demo || !episode_ended()); ++frame) {
        if (clock)
            clock->AdvanceMs(c3DGame::kFrameStepMs);
        if (steer)
            steer(frame);
        game.UpdateFrame();
        // Each sample is taken after UpdateFrame, so it carries the timer value the frame left
        // behind. A missing hero records (0, 0).
        trace.samples.push_back(
            {game.GetTimer(), hero ? hero->GetX() : 0.0f, hero ? hero->GetY() : 0.0f, game.GetScore()});
    }
    // The end is captured before DestroyLevel, which tears down the level that the score and kills
    // are read from.
    trace.end = {game.GetScore(), game.GetEnemies()->GetKilledCount(), game.GetExitCode(), game.GetCurrentState()};
    game.DestroyLevel();
    return true;
}

} // namespace

bool PlayDemoLevel(c3DGame& game, CLevelDescr& level, const GameStateDesc& start, int frame_limit,
                   const std::function<void(int)>& steer, CReplayTrace& trace)
{
    return PlayTracedLevel(game, level, start, true, false, frame_limit, steer, trace);
}

bool PlayRecordedLevel(c3DGame& game, CEpisodeDescr& episode, std::size_t index, int frame_limit,
                       const std::function<void(int)>& steer, CReplayTrace& trace)
{
    trace = {};
    // An out-of-range index fails before the episode is started, leaving the game untouched.
    if (index >= episode.levels.size())
        return false;
    CLevelDescr& level = episode.levels[index];
    game.StartEpisode(episode);
    // last_level is true only for the final index, which lets the loop stop at the episode's end.
    return PlayTracedLevel(game, level, RecordedStartState(level), false, index + 1 == episode.levels.size(),
                           frame_limit, steer, trace);
}
