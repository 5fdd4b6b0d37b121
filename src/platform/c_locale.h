// Number formatting and reading in the "C" locale: a '.' decimal point and no
// digit grouping, whatever locale the process has selected. Description files,
// settings and SQL statements always write and read numbers that way.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace platform {

// vsnprintf in the "C" locale: writes at most size bytes including the
// terminating NUL and returns the length the full result would have (negative
// on a format error).
int FormatCLocale(char* buffer, std::size_t size, const char* format, std::va_list arguments);

// atof in the "C" locale: leading blanks, an optional sign, a decimal or
// "0x" hexadecimal number, inf or nan; 0 when no number starts the text.
double ParseDoubleCLocale(const char* text);

} // namespace platform
