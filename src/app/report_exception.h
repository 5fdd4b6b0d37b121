// Turns the exception being handled into one log line naming where it was
// caught. Call it only inside a catch block; the exception is consumed. The
// line, with its function names and addresses, is for developers: it stays
// in the log's file, and the player is told the returned text instead.
#pragma once

#include <string>

// Logs the line and returns the exception's own text (its what(), or
// "Unknown exception"), for a message that says what failed (ErrorText).
std::string ReportException(const char* where);
