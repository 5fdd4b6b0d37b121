// System facts from uname, /etc/os-release, /proc/meminfo and the processor
// identification; see system_facts.h.
#include "platform/system_facts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
// Defined only on x86 and x86-64 builds; every processor query below is compiled only under it,
// and other processors get an empty vendor, no time-stamp counter and 0 MHz.
#define VANTREL_X86 1
#endif

#include "platform/clock.h"

namespace platform {
namespace {

#ifdef VANTREL_X86
// Processor identification leaf 1, register D: the time-stamp counter exists.
constexpr unsigned int kTimeStampCounterBit = 1u << 4;
#endif

// The PRETTY_NAME of an os-release file, without its quotes.
std::string DistributionName()
{
    // The first file that has a PRETTY_NAME line wins; a file that is missing or lacks the line
    // passes the search on to the next, and neither having one gives the empty name.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line)) {
            if (line.rfind("PRETTY_NAME=", 0) != 0)
                continue;
            // 12 is the length of "PRETTY_NAME="; quotes come off only when the same kind opens
            // and closes the value, so a lone quote stays.
            std::string value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

// Reads "Name:   1234 kB" lines of /proc/meminfo; false when unreadable.
bool ReadMeminfo(MemoryFacts& facts)
{
    std::ifstream file("/proc/meminfo");
    if (!file)
        return false;
    bool have_total = false;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name;
        uint64_t kilobytes = 0;
        // Lines that do not start with a name and a number are skipped; the unit after the number
        // is not read.
        if (!(fields >> name >> kilobytes))
            continue;
        const uint64_t bytes = kilobytes * 1024;
        if (name == "MemTotal:") {
            facts.physical_total = bytes;
            have_total = true;
        } else if (name == "MemAvailable:") {
            facts.physical_available = bytes;
        } else if (name == "SwapTotal:") {
            facts.swap_total = bytes;
        } else if (name == "SwapFree:") {
            facts.swap_free = bytes;
        }
    }
    // Only MemTotal decides success; without it Memory asks sysinfo, which overwrites all four
    // fields.
    return have_total;
}

class CSystemFacts : public ISystemFacts {
public:
    OsFacts Os() override
    {
        OsFacts facts;
        facts.distribution = DistributionName();
        utsname names {};
        if (uname(&names) == 0) {
            facts.kernel_name = names.sysname;
            facts.kernel_release = names.release;
            // Numbers the release lacks stay 0: "5.10-rc1" gives 5, 10 and 0, the scan stopping at
            // the dash.
            std::sscanf(names.release, "%d.%d.%d", &facts.major, &facts.minor, &facts.patch);
        }
        return facts;
    }

    std::string CpuVendor() override
    {
#ifdef VANTREL_X86
        unsigned int highest = 0, b = 0, c = 0, d = 0;
        // Leaf 0 puts the highest supported leaf in the first register and the vendor text in B, D
        // and C, in that order, four characters each.
        if (__get_cpuid(0, &highest, &b, &c, &d) == 0)
            return {};
        // Thirteen bytes, so the twelve characters end in a zero.
        char vendor[13] = {};
        std::memcpy(vendor, &b, 4);
        std::memcpy(vendor + 4, &d, 4);
        std::memcpy(vendor + 8, &c, 4);
        return vendor;
#else
        return {};
#endif
    }

    bool HasTimeStampCounter() override
    {
#ifdef VANTREL_X86
        unsigned int a = 0, b = 0, c = 0, d = 0;
        return __get_cpuid(1, &a, &b, &c, &d) != 0 && (d & kTimeStampCounterBit) != 0;
#else
        return false;
#endif
    }

    int MeasureCpuMhz() override
    {
#ifdef VANTREL_X86
        const uint64_t start = __rdtsc();
        // Ticks over 500 ms divided by 500000 are ticks per microsecond, that is MHz: a 3 GHz
        // counter advances 1.5e9 during the sleep, giving 3000.
        SleepMs(500);
        return static_cast<int>((__rdtsc() - start) / 500000);
#else
        return 0;
#endif
    }

    MemoryFacts Memory() override
    {
        MemoryFacts facts;
        if (ReadMeminfo(facts))
            return facts;
        // Also reached when meminfo lacks MemTotal; if sysinfo fails too, facts keep whatever
        // meminfo lines already set.
        struct sysinfo info {};
        if (sysinfo(&info) != 0)
            return facts;
        // sysinfo counts in units of mem_unit bytes; widening to 64 bits before multiplying keeps
        // the product from overflowing where the counts are 32-bit.
        facts.physical_total = uint64_t(info.totalram) * info.mem_unit;
        facts.physical_available = uint64_t(info.freeram) * info.mem_unit;
        facts.swap_total = uint64_t(info.totalswap) * info.mem_unit;
        facts.swap_free = uint64_t(info.freeswap) * info.mem_unit;
        return facts;
    }
};

} // namespace

ISystemFacts& SystemFacts()
{
    // Made on first call and shared by every caller for the rest of the program.
    static CSystemFacts facts;
    return facts;
}

int LastErrorCode()
{
    return errno;
}

std::string ErrorText(int code)
{
    char buffer[256] = {};
    // The GNU form returns the text, which may or may not live in the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return text != nullptr ? text : "";
}

} // namespace platform
