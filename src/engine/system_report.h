// The start-up report of the system (operating system, processor, memory)
// and other diagnostics written to the log. Leans on log_file.h and
// platform/system_facts.h.
#pragma once

#include <cstdint>

#include "platform/system_facts.h"

class CLogFile;

// Writes the system report to the process log. Measuring the processor clock
// takes half a second.
void LogSystemInfo();
void LogSystemInfo(CLogFile& log, platform::ISystemFacts& facts);

// The memory part of the report.
void LogMemoryStatus();
void LogMemoryStatus(CLogFile& log, platform::ISystemFacts& facts);

// Logs the calling thread's last error code with its system text (level 2).
void LogLastError();
void LogLastError(CLogFile& log, int code, const char* text);

// The name of a presentation-interval value, for diagnostics.
const char* GetPresentIntervalName(uint32_t value);
