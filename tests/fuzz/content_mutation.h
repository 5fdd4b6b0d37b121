// The content fuzzer's input: a few rewrites of the shipped description
// files (and words of the effect library), then a game started from the
// rewritten content and played headless for a few hundred frames: the menu's
// panels, a level with its display, the hero firing.
//
// An input starts with four bytes (the level played, and the tick it starts
// at) and goes on with 8-byte records: the file, the item in it, what is done
// to it (the kind byte) and four bytes of payload. The kind's high nibble
// picks the rewrite:
//   0-7   a number: its text replaced by an extreme (0, -1, 1, INT_MAX,
//         INT_MIN, 2^31, 1e30, -1e30, NaN, infinities, 1e-9 ...) or by the
//         payload as an integer or a float's bits (kind % 4);
//   8     an element repeated: it stands 2 to 20000 times in a row;
//   9     an element removed;
//   10    a list emptied: every child of an element's parent removed;
//   11    a number list (an attribute of numbers only) lengthened: its
//         numbers repeated 2 to 20000 times;
//   12    a number list emptied;
//   13-14 a name (an attribute or a text that is no number: file names,
//         curves, animations, aliases) swapped for a hostile one: missing,
//         empty, "..", a path out of the folder, very long, non-ASCII, bytes
//         that are no UTF-8;
//   15    a name swapped for another name of the same file.
// A binary file (the effect library) takes every record as a number's
// rewrite. An empty input plays the shipped content unchanged, so the shipped
// files are the seeds.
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
    uint16_t number = 0;  // index into the file's items of the kind's sort, modulo their count
    uint8_t kind = 0;     // what is rewritten (high nibble) and how (low bits)
    uint32_t payload = 0;
};

// What a record does, from its kind byte.
enum class Operation { Number, RepeatElement, RemoveElement, EmptyList, LengthenNumbers, EmptyNumbers, HostileName, SwapName };

inline Operation OperationOf(uint8_t kind)
{
    switch (kind >> 4) {
    case 8:
        return Operation::RepeatElement;
    case 9:
        return Operation::RemoveElement;
    case 10:
        return Operation::EmptyList;
    case 11:
        return Operation::LengthenNumbers;
    case 12:
        return Operation::EmptyNumbers;
    case 13:
    case 14:
        return Operation::HostileName;
    case 15:
        return Operation::SwapName;
    default:
        return Operation::Number;
    }
}

inline uint8_t KindOf(Operation operation)
{
    static const uint8_t kKinds[] = {0x00, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xF0};
    return kKinds[int(operation)];
}

// How many times a repeated element or a lengthened list stands: past every
// cap of the readers, and past the largest description file they take.
inline unsigned RepeatCount(uint32_t payload)
{
    static const unsigned kCounts[] = {2, 3, 10, 100, 1000, 3000, 20000};
    return kCounts[payload % (sizeof kCounts / sizeof kCounts[0])];
}

// The hostile names, written as XML attribute text (escaped where XML needs
// it). A name that leaves the content folder, names nothing, or is no text
// the program could show.
inline std::string HostileName(uint32_t payload)
{
    switch (payload % 14) {
    case 0:
        return "";
    case 1:
        return "missing_name";
    case 2:
        return "..";
    case 3:
        return "../../../../../etc/passwd";
    case 4:
        return "..\\..\\Settings\\Enemies.xml";
    case 5:
        return "/";
    case 6:
        return std::string(300, 'a');
    case 7:
        return std::string(20000, 'b') + ".xml";
    case 8:
        return "\xD0\x9A\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB0\xD1\x8F";
    case 9:
        return "\xFF\xFE\xC0\x80 not UTF-8";
    case 10:
        return "Curves/\xE6\x9B\xB2\xE7\xB7\x9A.xml";
    case 11:
        return "%s%n%x&amp;&lt;&gt;&quot;";
    case 12:
        return " ";
    default:
        return "Settings";
    }
}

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

// The places in an XML text that records rewrite, found once a file.
struct XmlItems {
    // Byte offset and length of each number's text.
    std::vector<std::pair<size_t, size_t>> numbers;
    // Each element's text (start tag to end tag) and its parent's content
    // (between the parent's tags); a root element has no parent content.
    struct Element {
        size_t begin = 0, end = 0;
        size_t parent_begin = 0, parent_end = 0;
    };
    std::vector<Element> elements;
    // Attribute values of numbers only (one or more), and attribute values
    // and element texts that are names: offset and length of the text.
    std::vector<std::pair<size_t, size_t>> number_lists;
    std::vector<std::pair<size_t, size_t>> names;
};

inline bool IsNumberList(const std::string& text)
{
    static const std::regex kList(R"(\s*-?[0-9]+(\.[0-9]+)?([ ,]+-?[0-9]+(\.[0-9]+)?)*\s*)");
    return std::regex_match(text, kList);
}

// A small scanner of the shipped XML (comments, declarations, quoted
// attributes, nesting): enough to find the items, not a parser.
inline XmlItems FindXmlItems(const std::string& text)
{
    XmlItems items;
    static const std::regex kNumber(R"((=\s*["']|>)\s*(-?[0-9]+(\.[0-9]+)?)\s*(["']|<))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kNumber); it != std::sregex_iterator(); ++it)
        items.numbers.emplace_back(size_t(it->position(2)), size_t(it->length(2)));

    struct Open {
        size_t content, index;
        std::vector<size_t> children;
    };
    std::vector<Open> open;
    size_t at = 0;
    auto value = [&](size_t begin, size_t end) {
        const std::string piece = text.substr(begin, end - begin);
        if (IsNumberList(piece))
            items.number_lists.emplace_back(begin, end - begin);
        else if (!piece.empty())
            items.names.emplace_back(begin, end - begin);
    };
    while ((at = text.find('<', at)) != std::string::npos) {
        if (text.compare(at, 4, "<!--") == 0) {
            const size_t end = text.find("-->", at);
            at = end == std::string::npos ? text.size() : end + 3;
            continue;
        }
        if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
            const size_t end = text.find('>', at);
            at = end == std::string::npos ? text.size() : end + 1;
            continue;
        }
        if (text.compare(at, 2, "</") == 0) {
            const size_t end = text.find('>', at);
            if (end == std::string::npos || open.empty())
                break;
            const Open element = std::move(open.back());
            open.pop_back();
            items.elements[element.index].end = end + 1;
            // The children's parent content is now known.
            for (const size_t child : element.children) {
                items.elements[child].parent_begin = element.content;
                items.elements[child].parent_end = at;
            }
            at = end + 1;
            continue;
        }
        // A start tag: its attributes, then "/>" or ">".
        size_t pos = at + 1;
        bool self_closing = false;
        while (pos < text.size() && text[pos] != '>') {
            if (text[pos] == '"' || text[pos] == '\'') {
                const size_t close = text.find(text[pos], pos + 1);
                if (close == std::string::npos)
                    return items;
                value(pos + 1, close);
                pos = close + 1;
                continue;
            }
            if (text[pos] == '/' && pos + 1 < text.size() && text[pos + 1] == '>')
                self_closing = true;
            ++pos;
        }
        if (pos >= text.size())
            break;
        XmlItems::Element element;
        element.begin = at;
        items.elements.push_back(element);
        if (!open.empty())
            open.back().children.push_back(items.elements.size() - 1);
        if (self_closing) {
            items.elements.back().end = pos + 1;
        } else {
            open.push_back({pos + 1, items.elements.size() - 1, {}});
            // A text up to the next tag that is no number is a name.
            const size_t next = text.find('<', pos + 1);
            if (next != std::string::npos) {
                size_t begin = text.find_first_not_of(" \t\r\n", pos + 1);
                if (begin < next) {
                    size_t end = text.find_last_not_of(" \t\r\n", next - 1) + 1;
                    const std::string piece = text.substr(begin, end - begin);
                    if (!IsNumberList(piece))
                        items.names.emplace_back(begin, end - begin);
                }
            }
        }
        at = pos + 1;
    }
    // Elements left open (a broken file) are not rewritten.
    std::erase_if(items.elements, [](const XmlItems::Element& e) { return e.end == 0; });
    return items;
}

// The shipped content copied into a scratch folder, where rewrites are made
// and undone between inputs.
class CContentCopy {
public:
    // Copies `data` below `scratch` and finds the items to rewrite.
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
            if (file.binary)
                FindWords(file);
            else
                file.items = FindXmlItems(file.original);
            if (!file.items.numbers.empty())
                _files.push_back(std::move(file));
        }
        // Directory order is not stable across machines: an input names the
        // same item everywhere.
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
        std::vector<std::vector<const Rewrite*>> by_file(_files.size());
        for (const Rewrite& rewrite : rewrites)
            by_file[rewrite.file % _files.size()].push_back(&rewrite);
        for (size_t f = 0; f < _files.size(); ++f) {
            if (by_file[f].empty())
                continue;
            File& file = _files[f];
            WriteAll(_root / file.relative, Rewritten(file, by_file[f]));
            file.dirty = true;
        }
    }

    // The text of the file at `index` (modulo the count) after the rewrites
    // that name it, for tests.
    std::string RewrittenText(size_t index, const std::vector<Rewrite>& rewrites) const
    {
        const File& file = _files[index % _files.size()];
        std::vector<const Rewrite*> mine;
        for (const Rewrite& rewrite : rewrites)
            if (rewrite.file % _files.size() == index % _files.size())
                mine.push_back(&rewrite);
        return Rewritten(file, mine);
    }
    const std::filesystem::path& Root() const { return _root; }
    size_t FileCount() const { return _files.size(); }
    // The index of a file by its path below the root, or FileCount().
    size_t FileIndex(const std::string& relative) const
    {
        for (size_t f = 0; f < _files.size(); ++f)
            if (_files[f].relative == relative)
                return f;
        return _files.size();
    }
    const XmlItems& Items(size_t index) const { return _files[index % _files.size()].items; }

private:
    struct File {
        std::string relative;
        std::string original;
        bool binary = false;
        // Binary: `numbers` holds the offsets of the 4-byte words that may be
        // rewritten.
        XmlItems items;
        bool dirty = false;
    };

    // One replacement of a range of the original text.
    struct Edit {
        size_t offset = 0;
        size_t length = 0;
        std::string text;
    };

    static std::string Rewritten(const File& file, const std::vector<const Rewrite*>& rewrites)
    {
        std::string text = file.original;
        if (file.binary) {
            std::set<size_t> taken;
            for (const Rewrite* rewrite : rewrites) {
                const size_t offset = file.items.numbers[rewrite->number % file.items.numbers.size()].first;
                if (!taken.insert(offset).second)
                    continue;
                const uint32_t word = ValueWord(*rewrite);
                std::memcpy(&text[offset], &word, 4);
            }
            return text;
        }
        // Edits of one file may not overlap: a later record that would is
        // dropped. They are made from the file's end backwards, so earlier
        // offsets stay right.
        std::vector<Edit> edits;
        for (const Rewrite* rewrite : rewrites) {
            Edit edit;
            if (!MakeEdit(file, *rewrite, edit))
                continue;
            const bool overlaps = std::any_of(edits.begin(), edits.end(), [&edit](const Edit& other) {
                return edit.offset < other.offset + std::max<size_t>(other.length, 1) &&
                       other.offset < edit.offset + std::max<size_t>(edit.length, 1);
            });
            if (!overlaps)
                edits.push_back(std::move(edit));
        }
        std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.offset > b.offset; });
        for (const Edit& edit : edits)
            text.replace(edit.offset, edit.length, edit.text);
        return text;
    }

    static bool MakeEdit(const File& file, const Rewrite& rewrite, Edit& edit)
    {
        const XmlItems& items = file.items;
        const auto pick = [&rewrite](const auto& list) -> const auto& { return list[rewrite.number % list.size()]; };
        switch (OperationOf(rewrite.kind)) {
        case Operation::Number: {
            const auto [offset, length] = pick(items.numbers);
            edit = {offset, length, ValueText(rewrite)};
            return true;
        }
        case Operation::RepeatElement:
        case Operation::RemoveElement:
        case Operation::EmptyList: {
            if (items.elements.empty())
                return false;
            const XmlItems::Element& element = pick(items.elements);
            const std::string whole = file.original.substr(element.begin, element.end - element.begin);
            if (OperationOf(rewrite.kind) == Operation::EmptyList) {
                if (element.parent_end == 0)
                    return false;
                edit = {element.parent_begin, element.parent_end - element.parent_begin, ""};
            } else if (OperationOf(rewrite.kind) == Operation::RemoveElement) {
                edit = {element.begin, whole.size(), ""};
            } else {
                std::string repeated;
                const unsigned count = RepeatCount(rewrite.payload);
                repeated.reserve(whole.size() * count + count);
                for (unsigned i = 0; i < count; ++i)
                    repeated += whole + "\n";
                edit = {element.begin, whole.size(), std::move(repeated)};
            }
            return true;
        }
        case Operation::LengthenNumbers:
        case Operation::EmptyNumbers: {
            if (items.number_lists.empty())
                return false;
            const auto [offset, length] = pick(items.number_lists);
            if (OperationOf(rewrite.kind) == Operation::EmptyNumbers) {
                edit = {offset, length, ""};
                return true;
            }
            const std::string list = file.original.substr(offset, length);
            std::string repeated;
            const unsigned count = RepeatCount(rewrite.payload);
            for (unsigned i = 0; i < count; ++i)
                repeated += (i ? " " : "") + list;
            edit = {offset, length, std::move(repeated)};
            return true;
        }
        case Operation::HostileName:
        case Operation::SwapName: {
            if (items.names.empty())
                return false;
            const auto [offset, length] = pick(items.names);
            if (OperationOf(rewrite.kind) == Operation::HostileName) {
                edit = {offset, length, HostileName(rewrite.payload)};
            } else {
                const auto [other, other_length] = items.names[rewrite.payload % items.names.size()];
                edit = {offset, length, file.original.substr(other, other_length)};
            }
            return true;
        }
        }
        return false;
    }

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

    static void FindWords(File& file)
    {
        // Words that read as a plain float or a small count: the library's
        // numbers, not its pixels (which come after them).
        const size_t end = std::min<size_t>(file.original.size(), 1u << 16);
        for (size_t at = 16; at + 4 <= end; at += 4) {
            float value;
            uint32_t word;
            std::memcpy(&value, &file.original[at], 4);
            std::memcpy(&word, &file.original[at], 4);
            const float magnitude = std::fabs(value);
            if ((word != 0 && word < 4096) || (magnitude > 1e-4f && magnitude < 1e5f))
                file.items.numbers.emplace_back(at, 4);
        }
    }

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
