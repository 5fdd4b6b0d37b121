// The content fuzzer's input: a few rewrites of numbers in the shipped
// description files (and words of the effect library), then a game started
// from the rewritten content and played headless for a few hundred frames:
// the menu's panels, a level with its display, the hero firing.
//
// An input starts with four bytes (the level played, and the tick it starts
// at) and goes on with 8-byte records: the file, the number in it, how the
// new value is made, and four bytes of payload. Values come from a table of
// extremes (0, -1, 1, INT_MAX, INT_MIN, 2^31, 1e30, -1e30, NaN, infinities,
// 1e-9) or from the payload as an integer or a float's bits. An empty input
// plays the shipped content unchanged, so the shipped files are the seeds.
#pragma once

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/content_check.h"
#include "app/game_menu.h"
#include "app/headless_game_engine.h"
#include "app/startup_globals.h"
#include "engine/log_file.h"
#include "engine/startup_options.h"
#include "gameplay/c3d_game.h"
#include "gameplay/game_parts.h"
#include "gameplay/level_descr.h"
#include "gameplay/level_loader.h"
#include "gameplay/player_input.h"
#include "gameplay/scripted_game.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "profiles/game_state_desc.h"
#include "profiles/user_profiles.h"

namespace content_fuzz {

struct Rewrite {
    uint8_t file = 0;     // index into the rewritable files, modulo their count
    uint16_t number = 0;  // index into the file's numbers, modulo their count
    uint8_t kind = 0;     // how the value is made from the payload
    uint32_t payload = 0;
};

constexpr size_t kRecordSize = 8;
// More rewrites at once find little more and cost a load each.
constexpr size_t kMaxRewrites = 24;

struct Input {
    unsigned level_choice = 0;
    int start_tick = 0;
    std::vector<Rewrite> rewrites;
};

constexpr size_t kHeaderSize = 4;
// The longest shipped level is shorter than this.
constexpr int kLatestStartTick = 12000;

inline std::vector<Rewrite> DecodeRewrites(const uint8_t* data, size_t size);

inline Input Decode(const uint8_t* data, size_t size)
{
    Input input;
    if (size >= kHeaderSize) {
        input.level_choice = data[0];
        input.start_tick = int((data[1] | (data[2] << 8)) % kLatestStartTick);
        input.rewrites = DecodeRewrites(data + kHeaderSize, size - kHeaderSize);
    }
    return input;
}

inline std::vector<Rewrite> DecodeRewrites(const uint8_t* data, size_t size)
{
    std::vector<Rewrite> rewrites;
    for (size_t at = 0; at + kRecordSize <= size && rewrites.size() < kMaxRewrites; at += kRecordSize) {
        Rewrite rewrite;
        rewrite.file = data[at];
        rewrite.number = uint16_t(data[at + 1] | (data[at + 2] << 8));
        rewrite.kind = data[at + 3];
        std::memcpy(&rewrite.payload, data + at + 4, 4);
        rewrites.push_back(rewrite);
    }
    return rewrites;
}

inline void Encode(const Input& input, std::vector<uint8_t>& out)
{
    out.clear();
    out.push_back(uint8_t(input.level_choice));
    out.push_back(uint8_t(input.start_tick & 0xFF));
    out.push_back(uint8_t(input.start_tick >> 8));
    out.push_back(0);
    for (const Rewrite& rewrite : input.rewrites) {
        out.push_back(rewrite.file);
        out.push_back(uint8_t(rewrite.number & 0xFF));
        out.push_back(uint8_t(rewrite.number >> 8));
        out.push_back(rewrite.kind);
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(rewrite.payload >> (8 * i)));
    }
}

// The text a rewrite puts in place of a number.
inline std::string ValueText(const Rewrite& rewrite)
{
    static const char* const kExtremes[] = {
        "0",           "-1",          "1",     "2147483647", "-2147483648", "2147483648",
        "1e30",        "-1e30",       "nan",   "inf",        "-inf",        "1e-9",
        "1073741824",  "-1073741824", "65536", "1e20",       "-0.5",        "100000",
    };
    constexpr unsigned kExtremeCount = sizeof kExtremes / sizeof kExtremes[0];
    char text[64];
    switch (rewrite.kind % 4) {
    case 0:
    case 1:
        return kExtremes[rewrite.payload % kExtremeCount];
    case 2:
        std::snprintf(text, sizeof text, "%d", int32_t(rewrite.payload));
        return text;
    default: {
        float value;
        std::memcpy(&value, &rewrite.payload, sizeof value);
        std::snprintf(text, sizeof text, "%.9g", double(value));
        return text;
    }
    }
}

// The four bytes a rewrite puts in place of a word of a binary file.
inline uint32_t ValueWord(const Rewrite& rewrite)
{
    static const uint32_t kExtremes[] = {
        0u,          0xFFFFFFFFu, 1u,          0x7FFFFFFFu, 0x80000000u, 0x7149F2CAu /* 1e30f */,
        0xF149F2CAu, 0x7FC00000u /* NaN */, 0x7F800000u, 0xFF800000u, 0x3089705Fu /* 1e-9f */, 0x4E800000u,
    };
    if (rewrite.kind % 2 == 0)
        return kExtremes[rewrite.payload % (sizeof kExtremes / sizeof kExtremes[0])];
    return rewrite.payload;
}

// The shipped content copied into a scratch folder, where rewrites are made
// and undone between inputs.
class CContentCopy {
public:
    // Copies `data` below `scratch` and finds the numbers.
    bool Create(const std::filesystem::path& data, const std::filesystem::path& scratch)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        _root = scratch / "data";
        fs::remove_all(_root, error);
        fs::create_directories(_root, error);
        // A whole copy (about 10 MB, once a process): the file opener keeps
        // to the content folder and would refuse links out of it.
        fs::copy(data, _root, fs::copy_options::recursive, error);
        if (error)
            return false;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(_root, error)) {
            if (!entry.is_regular_file() || entry.is_symlink())
                continue;
            const std::string extension = entry.path().extension().string();
            if (extension != ".xml" && extension != ".pyro")
                continue;
            File file;
            file.relative = fs::relative(entry.path(), _root).string();
            file.original = ReadAll(entry.path());
            file.binary = extension == ".pyro";
            FindNumbers(file);
            if (!file.numbers.empty())
                _files.push_back(std::move(file));
        }
        // Directory order is not stable across machines: an input names the
        // same number everywhere.
        std::sort(_files.begin(), _files.end(),
                  [](const File& a, const File& b) { return a.relative < b.relative; });
        return !_files.empty();
    }

    // Restores every rewritten file, then applies the rewrites.
    void Apply(const std::vector<Rewrite>& rewrites)
    {
        for (File& file : _files) {
            if (file.dirty)
                WriteAll(_root / file.relative, file.original);
            file.dirty = false;
        }
        if (_files.empty())
            return;
        // Rewrites of one file are made from its end backwards, so earlier
        // offsets stay right.
        std::vector<std::vector<const Rewrite*>> by_file(_files.size());
        for (const Rewrite& rewrite : rewrites)
            by_file[rewrite.file % _files.size()].push_back(&rewrite);
        for (size_t f = 0; f < _files.size(); ++f) {
            if (by_file[f].empty())
                continue;
            File& file = _files[f];
            std::vector<std::pair<size_t, const Rewrite*>> chosen;
            std::set<size_t> taken;
            for (const Rewrite* rewrite : by_file[f]) {
                const size_t index = rewrite->number % file.numbers.size();
                if (taken.insert(index).second)
                    chosen.emplace_back(index, rewrite);
            }
            std::sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            std::string text = file.original;
            for (const auto& [index, rewrite] : chosen) {
                const auto [offset, length] = file.numbers[index];
                if (file.binary) {
                    const uint32_t word = ValueWord(*rewrite);
                    std::memcpy(&text[offset], &word, 4);
                } else {
                    text.replace(offset, length, ValueText(*rewrite));
                }
            }
            WriteAll(_root / file.relative, text);
            file.dirty = true;
        }
    }
    const std::filesystem::path& Root() const { return _root; }
    size_t FileCount() const { return _files.size(); }

private:
    static std::string ReadAll(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void WriteAll(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    template <typename File>
    static void FindNumbers(File& file)
    {
        if (file.binary) {
            // Words that read as a plain float or a small count: the
            // library's numbers, not its pixels (which come after them).
            const size_t end = std::min<size_t>(file.original.size(), 1u << 16);
            for (size_t at = 16; at + 4 <= end; at += 4) {
                float value;
                uint32_t word;
                std::memcpy(&value, &file.original[at], 4);
                std::memcpy(&word, &file.original[at], 4);
                const float magnitude = std::fabs(value);
                if ((word != 0 && word < 4096) || (magnitude > 1e-4f && magnitude < 1e5f))
                    file.numbers.emplace_back(at, 4);
            }
            return;
        }
        // Attribute values and element texts that are one number.
        static const std::regex kNumber(R"((=\s*["']|>)\s*(-?[0-9]+(\.[0-9]+)?)\s*(["']|<))");
        for (auto it = std::sregex_iterator(file.original.begin(), file.original.end(), kNumber);
             it != std::sregex_iterator(); ++it)
            file.numbers.emplace_back(size_t(it->position(2)), size_t(it->length(2)));
    }

    struct File {
        std::string relative;
        std::string original;
        bool binary = false;
        // XML: byte offset and length of each number's text in the original.
        // Binary: offsets of the 4-byte words that may be rewritten.
        std::vector<std::pair<size_t, size_t>> numbers;
        bool dirty = false;
    };

    std::filesystem::path _root;
    std::vector<File> _files;
};

// The processor time this thread has used, in seconds: frames are judged by
// it, so a busy machine does not fail an input.
inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// What one input cost: the slowest frame of the menu or the level, and the
// whole play.
struct PlayCost {
    double slowest_frame = 0.0;
    double total = 0.0;
};

// The longest a frame may take: a second of processor time in an optimised
// build; the sanitizers make every frame several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kFrameSecondsLimit = 3.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kFrameSecondsLimit = 3.0;
#else
constexpr double kFrameSecondsLimit = 1.0;
#endif
#else
constexpr double kFrameSecondsLimit = 1.0;
#endif

// Every wait moves the clock on: the menu paces its frames by it.
class CFrameClock final : public platform::CManualClock {
public:
    void Sleep(uint32_t milliseconds) override { AdvanceMs(std::max<uint32_t>(milliseconds, 10)); }
};

// Plays the rewritten content: the engine started from it, the menu's panels
// for a few frames, then a level chosen by `level_choice` from `start_tick`
// on for `frames` frames with the hero firing and sweeping the playfield.
// The working folder must be the copy's root.
inline PlayCost PlayContent(unsigned level_choice, int start_tick, int frames)
{
    PlayCost cost;
    const double began = ThreadSeconds();
    double frame_began = began;
    auto frame_done = [&cost, &frame_began] {
        const double now = ThreadSeconds();
        cost.slowest_frame = std::max(cost.slowest_frame, now - frame_began);
        frame_began = now;
    };
    // The program refuses to start on content it cannot read whole (a level
    // count past the level files, say): such an input ends there, as it does.
    if (!CheckDescriptionFiles().empty())
        return cost;
    CFrameClock clock;
    platform::CScopedClock clock_in_force(clock);
    CHeadlessGameEngine engine;
    if (!engine.Ok())
        return cost;
    CLevelLoader loader;
    std::vector<std::pair<int, CEpisodeDescr>> episodes;
    unsigned levels = 0;
    const int episode_count = std::min(CountEpisodes(), 16);
    for (int e = 0; e < episode_count; ++e) {
        CEpisodeDescr episode;
        if (!loader.LoadEpisode(e, episode))
            continue;
        levels += unsigned(episode.levels.size());
        episodes.emplace_back(e, std::move(episode));
    }
    g_EpisodeCount = episode_count;
    g_profiles.Init();
    {
        platform::CEventPump pump;
        CGameMenu::Services services;
        services.pump = &pump;
        services.open_link = [] { return false; };
        services.publisher = [](const std::string&, int) {};
        CGameMenu menu(std::move(services));
        menu.Init();
        menu.PrepareMenu(MenuOpenParams{});
        menu.StartLoop();
        menu.Activate(true);
        frame_began = ThreadSeconds();
        for (int frame = 0; frame < 20 && menu.RunPass(); ++frame)
            frame_done();
        menu.FinishLoop();
        menu.Destroy();
    }

    if (levels == 0)
        return cost;
    unsigned chosen = level_choice % levels;
    for (auto& [number, episode] : episodes) {
        if (chosen >= episode.levels.size()) {
            chosen -= unsigned(episode.levels.size());
            continue;
        }
        CScriptedGame run;
        c3DGame& game = run.game;
        game.StartEpisode(episode);
        GameStateDesc start;
        start.episode = number;
        start.level = int(chosen);
        start.difficulty = int(level_choice / 7 % 3);
        start.lives = 3;
        game.setGameState(start);
        g_StartTick = start_tick;
        // A level the game cannot play (a troop of a unit type that does not
        // exist) throws out of its start or a frame; the program reports that
        // and ends, and so does the play here, with everything let go.
        bool level_started = false;
        try {
            level_started = game.InitLevel(&episode.levels[chosen], false, 0, false);
            if (level_started) {
                run.input->SelectController(1);
                frame_began = ThreadSeconds();
                for (int frame = 0; frame < frames && game.GetExitCode() == 0; ++frame) {
                    std::set<int> keys = {162 /* left Ctrl: fire */, frame % 120 < 60 ? 37 : 39};
                    if (frame % 90 == 0)
                        keys.insert(16 /* Shift: the secondary gun */);
                    run.devices->keyboard.held = keys;
                    game.UpdateFrame();
                    frame_done();
                }
            }
        } catch (const std::exception& e) {
            GetLog().Print(LOG_ERROR, "Error: Exception raised. %s (content fuzzer)", e.what());
        }
        if (level_started)
            game.DestroyLevel();
        g_StartTick = 0;
        break;
    }
    cost.total = ThreadSeconds() - began;
    return cost;
}

} // namespace content_fuzz
