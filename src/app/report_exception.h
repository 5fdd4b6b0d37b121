// Turns the exception being handled into one log line naming where it was
// caught. Call it only inside a catch block; the exception is consumed.
#pragma once

void ReportException(const char* where);
