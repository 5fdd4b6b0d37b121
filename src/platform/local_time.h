// The wall-clock local time, for time stamps in the log and in file names.
#pragma once

namespace platform {

struct LocalTime {
    int year = 0;   // four digits
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
};

LocalTime LocalTimeNow();

} // namespace platform
