// Reader of sliver burst descriptions.
#include "weapons/slivers_desc.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/engine_helpers.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"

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
// leaves both as they were.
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
        GetLog().Print(LOG_WARNING, "Slivers: %s=\"%s\" holds no number; the default is kept.", key, text.c_str());
        return;
    }
    min_value = convert(parsed[0]);
    max_value = parsed.size() > 1 && StartsWithNumber(parsed[1]) ? convert(parsed[1]) : min_value;
}

} // namespace

SliversDesc ReadSliversDesc(const CXMLNode& node)
{
    SliversDesc desc;
    const auto to_int = [](const std::string& s) { return StringToInt(s); };
    const auto to_float = [](const std::string& s) { return StringToFloat(s); };
    desc.owner_type = node.GetAttributeInt("owner_type", 1);
    ReadRange(node, "count", desc.count_min, desc.count_max, to_int);
    ReadRange(node, "ttl", desc.ttl_min, desc.ttl_max, to_int);
    desc.health = node.GetAttributeInt("health", 0);
    desc.sliver_killable = node.GetAttributeBool("sliver_killable", false);
    ReadRange(node, "speed", desc.speed_min, desc.speed_max, to_float);
    desc.distort_by_angle = node.GetAttributeInt("distort_by_angle", 0);
    ReadShellDescEx(node, desc.shell);

    if (desc.count_max > kMaxSlivers || desc.count_min > kMaxSlivers) {
        GetLog().Print(LOG_WARNING, "Slivers: count %d-%d cut to %d.", desc.count_min, desc.count_max, kMaxSlivers);
        desc.count_min = std::min(desc.count_min, kMaxSlivers);
        desc.count_max = std::min(desc.count_max, kMaxSlivers);
    }
    if (desc.distort_by_angle > 360 || desc.distort_by_angle < -360) {
        GetLog().Print(LOG_WARNING, "Slivers: distort_by_angle %d cut to 360.", desc.distort_by_angle);
        desc.distort_by_angle = 360;
    }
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
