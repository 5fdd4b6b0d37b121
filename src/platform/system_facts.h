// What the system can tell about itself for the start-up report: operating
// system, processor and memory, behind an interface so the report can be
// tested with fixed facts. Also the calling thread's last error (errno).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct OsFacts {
    std::string distribution;   // e.g. "Debian GNU/Linux 12 (bookworm)"; empty when unknown
    std::string kernel_name;    // e.g. "Linux"
    std::string kernel_release; // e.g. "6.1.0-18-amd64"
    int major = 0;              // leading numbers of the kernel release
    int minor = 0;
    int patch = 0;
};

struct MemoryFacts {
    uint64_t physical_available = 0; // bytes
    uint64_t physical_total = 0;
    uint64_t swap_free = 0;
    uint64_t swap_total = 0;
};

class ISystemFacts {
public:
    virtual ~ISystemFacts() = default;
    virtual OsFacts Os() = 0;
    // The processor's vendor text (twelve characters on x86); empty when unknown.
    virtual std::string CpuVendor() = 0;
    virtual bool HasTimeStampCounter() = 0;
    // The processor clock in MHz, measured over half a second of the
    // time-stamp counter (blocks for that long).
    virtual int MeasureCpuMhz() = 0;
    virtual MemoryFacts Memory() = 0;
};

// The running system's facts.
ISystemFacts& SystemFacts();

// The calling thread's last error code (errno) and its system text (empty
// when the system has none).
int LastErrorCode();
std::string ErrorText(int code);

} // namespace platform
