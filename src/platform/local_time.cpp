// Local time through localtime_r; see local_time.h.
#include "platform/local_time.h"

#include <ctime>

namespace platform {

LocalTime LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
    // If localtime_r fails, every field is zero, so a caller can tell by year == 0.
    if (localtime_r(&now, &parts) == nullptr)
        return {};
    LocalTime result;
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    return result;
}

} // namespace platform
