// Reader of sliver burst descriptions.
#include "weapons/slivers_desc.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "platform/escaped_text.h"
#include "weapons/content_limits.h"

namespace {

bool StartsWithNumber(const std::string& piece)
{
    const unsigned char first = static_cast<unsigned char>(piece[0]);
    if (std::isdigit(first)) {
        return true;
    }
    return first == '.' && piece.size() > 1 && std::isdigit(static_cast<unsigned char>(piece[1]));
}

// Reads "a" or "a-b" into min and max; anything without a leading number
// leaves both as they were. Convert cuts each number to the key's range.
template <typename T, typename Convert>
void ReadRange(const CXMLNode& node, const char* key, T& min_value, T& max_value, Convert convert)
{
    const std::string text = node.GetAttribute(key, "");
    if (text.empty()) {
        return;
    }
    std::vector<std::string> parsed;
    SplitString(&parsed, text, " -");
    if (!LOG_ASSERT(parsed.size() > 0) || !StartsWithNumber(parsed[0])) {
        GetLog().Print(LOG_WARNING, "Slivers: %s=\"%s\" holds no number; the default is kept.", key,
                       platform::EscapedName(text).c_str());
        return;
    }
    const std::string where = node.Where(key);
    min_value = convert(parsed[0], where);
    max_value = parsed.size() > 1 && StartsWithNumber(parsed[1]) ? convert(parsed[1], where) : min_value;
}

} // namespace

SliversDesc ReadSliversDesc(const CXMLNode& node)
{
    SliversDesc desc;
    using namespace content_limits;
    const auto count = [](const std::string& s, const std::string& where) {
        return CutToRange(StringToInt(s), 0, kMaxSlivers, where);
    };
    const auto ticks = [](const std::string& s, const std::string& where) {
        return CutToRange(StringToInt(s), 0, kMaxTicks, where);
    };
    const auto speed = [](const std::string& s, const std::string& where) {
        return CutToRange(StringToFloat(s), 4.0f, 0.0f, kMaxSpeed, where);
    };
    // Owner codes: 0 the player's, 1 an enemy's; others hit nobody.
    desc.owner_type = node.GetAttributeInt("owner_type", 1, -1, 2);
    ReadRange(node, "count", desc.count_min, desc.count_max, count);
    ReadRange(node, "ttl", desc.ttl_min, desc.ttl_max, ticks);
    desc.health = node.GetAttributeInt("health", 0, 0, kMaxHealth);
    desc.sliver_killable = node.GetAttributeBool("sliver_killable", false);
    ReadRange(node, "speed", desc.speed_min, desc.speed_max, speed);
    // Beyond a full circle either way a turn means nothing more.
    desc.distort_by_angle = node.GetAttributeInt("distort_by_angle", 0, -360, 360);
    ReadShellDescEx(node, desc.shell);

    // A maximum below its minimum would give negative spans to draw from.
    if (!LOG_ASSERT(desc.count_max >= desc.count_min)) {
        desc.count_max = desc.count_min;
    }
    if (!LOG_ASSERT(desc.speed_max >= desc.speed_min)) {
        desc.speed_max = desc.speed_min;
    }
    if (!LOG_ASSERT(desc.ttl_max >= desc.ttl_min)) {
        desc.ttl_max = desc.ttl_min;
    }
    return desc;
}
