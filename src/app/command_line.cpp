/*
 * Reads the developer's start position from command-line words into a StartPosition through a
 * table pairing each member pointer with its name and lower bound, so one loop handles all three
 * fields in order. A bad value ends the loop, leaving that field and every later one as they were.
 */
#include "app/command_line.h"

#include <charconv>
#include <climits>

#include "engine/log_file.h"
#include "platform/escaped_text.h"

namespace {

struct Field {
    const char* name;
    int StartPosition::*value;
    int min;
};

} // namespace

int ParseStartPosition(const std::vector<std::string>& args, int episode_count, StartPosition& position)
{
    const Field fields[] = {
        {"episode", &StartPosition::episode, 0},
        {"level", &StartPosition::level, 0},
        {"start tick", &StartPosition::tick, 0},
    };
    int taken = 0;
    for (const Field& field : fields) {
        if (static_cast<std::size_t>(taken) >= args.size())
            break;
        const std::string& text = args[taken];
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // Only the episode has an upper bound: with episode_count 3 the range is 0..2, so "5" is
        // logged with "0..2", nothing is taken and 0 is returned. An episode_count of 0 gives max
        // -1, which refuses every episode.
        const int max = field.value == &StartPosition::episode ? episode_count - 1 : INT_MAX;
        // stop != end refuses trailing text such as "3x"; from_chars refuses a leading '+' or
        // space, and numbers too large for int come back as an error.
        if (text.empty() || error != std::errc() || stop != end || value < field.min || value > max) {
            GetLog().Print(LOG_ERROR, "Error: invalid %s %s on the command line (0..%d)!", field.name,
                           platform::QuotedName(text).c_str(), max);
            break;
        }
        position.*field.value = value;
        ++taken;
    }
    return taken;
}
