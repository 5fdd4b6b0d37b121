// System report and error diagnostics; see system_report.h.
//
// Report layout (levels in brackets): a rule; "Operating System" in bold [1];
// the system line [1]; a blank line [0]; "CPU info" in bold [1]; with a
// time-stamp counter "<vendor>  Approx <n>Mhz" [1]; a blank line [1];
// "Memory status" in bold [1]; physical memory and swap (free/total, MiB) [1];
// a blank line [1].
#include "engine/system_report.h"

#include <string>

#include "engine/log_file.h"

namespace {

// "<distribution> <kernel> <release> Build <major>.<minor>.<patch>"
std::string SystemLine(const platform::OsFacts& os)
{
    // Empty distribution and release parts are skipped with their spaces: kernel "K", no release
    // and version 1.2.3 give "K Build 1.2.3".
    std::string line;
    if (!os.distribution.empty())
        line += os.distribution + " ";
    line += os.kernel_name;
    if (!os.kernel_release.empty())
        line += " " + os.kernel_release;
    line += " Build " + std::to_string(os.major) + "." + std::to_string(os.minor) + "." + std::to_string(os.patch);
    return line;
}

int Megabytes(uint64_t bytes)
{
    // Shifting right by 20 divides by 1,048,576 and drops the remainder: 3,145,727 bytes give 2.
    return static_cast<int>(bytes >> 20);
}

} // namespace

void LogSystemInfo()
{
    // Forwards to the overload that takes the log and the system facts, here the process log and
    // the platform's own facts.
    LogSystemInfo(GetLog(), platform::SystemFacts());
}

void LogSystemInfo(CLogFile& log, platform::ISystemFacts& facts)
{
    log.PrintRule();
    log.PrintBold(LOG_TITLE, "Operating System");
    log.Print(LOG_TITLE, "%s", SystemLine(facts.Os()).c_str());

    // This trailing space plus the format's own space puts two spaces between vendor and clock.
    const std::string vendor = facts.CpuVendor() + " ";
    // This blank line goes at the info level, unlike the title-level blank lines of the memory
    // part.
    log.Print(LOG_INFO, " ");
    log.PrintBold(LOG_TITLE, "CPU info");
    // Without a time-stamp counter the CPU part shows only its heading.
    if (facts.HasTimeStampCounter())
        log.Print(LOG_TITLE, "%s Approx %iMhz", vendor.c_str(), facts.MeasureCpuMhz());

    // The memory part ends the report, so both entry points share its lines.
    LogMemoryStatus(log, facts);
}

void LogMemoryStatus()
{
    LogMemoryStatus(GetLog(), platform::SystemFacts());
}

void LogMemoryStatus(CLogFile& log, platform::ISystemFacts& facts)
{
    const platform::MemoryFacts memory = facts.Memory();
    log.Print(LOG_TITLE, " ");
    log.PrintBold(LOG_TITLE, "Memory status");
    log.Print(LOG_TITLE, "Physical Memory (free/total): %iMb / %iMb", Megabytes(memory.physical_available),
              Megabytes(memory.physical_total));
    log.Print(LOG_TITLE, "Page File (free/total): %iMb / %iMb", Megabytes(memory.swap_free),
              Megabytes(memory.swap_total));
    log.Print(LOG_TITLE, " ");
}

void LogLastError()
{
    const int code = platform::LastErrorCode();
    LogLastError(GetLog(), code, platform::ErrorText(code).c_str());
}

void LogLastError(CLogFile& log, int code, const char* text)
{
    // A null or empty system text takes the short form, with the code in decimal rather than hex.
    if (text == nullptr || text[0] == '\0') {
        log.Print(LOG_ERROR, "GetLastError returned : %d (no further information", code);
        return;
    }
    // Line breaks in the system text become spaces, so the entry stays on one log line.
    std::string flat = text;
    for (char& c : flat) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    // The cast makes %08x print a negative code as its unsigned bit pattern, so -1 prints as
    // 0xffffffff.
    log.Print(LOG_ERROR, "GetLastError returned : 0x%08x: %s", static_cast<unsigned>(code), flat.c_str());
}

const char* GetPresentIntervalName(uint32_t value)
{
    // Values are matched exactly; any combination of bits or other value gives the unknown name.
    switch (value) {
    case 0:
        return "D3DPRESENT_INTERVAL_DEFAULT";
    case 1:
        return "D3DPRESENT_INTERVAL_ONE";
    case 2:
        return "D3DPRESENT_INTERVAL_TWO";
    case 4:
        return "D3DPRESENT_INTERVAL_THREE";
    case 8:
        return "D3DPRESENT_INTERVAL_FOUR";
    case 0x80000000u:
        return "D3DPRESENT_INTERVAL_IMMEDIATE";
    default:
        return "Unknown PresentInterval";
    }
}
