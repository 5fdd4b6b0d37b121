// The system report's exact rows from fixed facts (with and without a
// time-stamp counter), the last-error line, and the real system's report.
#include "engine/system_report.h"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "engine/log_file.h"
#include "log_rows.h"
#include "support/test_support.h"

namespace {

using log_rows::ReadWithoutStamps;
using log_rows::Row;

// Gives fixed answers so the report text can be compared exactly. `measured` counts MeasureCpuMhz
// calls, so tests can check that the clock is measured only when a time-stamp counter is reported.
class CFixedFacts : public platform::ISystemFacts {
public:
    platform::OsFacts os {"Debian GNU/Linux 12 (bookworm)", "Linux", "6.1.0-18-amd64", 6, 1, 0};
    bool has_counter = true;
    int measured = 0;

    platform::OsFacts Os() override { return os; }
    std::string CpuVendor() override { return "GenuineIntel"; }
    bool HasTimeStampCounter() override { return has_counter; }
    int MeasureCpuMhz() override
    {
        ++measured;
        return 2394;
    }
    platform::MemoryFacts Memory() override
    {
        // `<<` binds tighter than `|`, and 12345 is below 2^20, so the first value is 1500 MiB
        // plus 12345 bytes. The expected row shows 1500Mb, so the leftover bytes are dropped. 3 <<
        // 30 and 4 << 30 bytes show as 3072Mb and 4096Mb.
        return {uint64_t(1500) << 20 | 12345, uint64_t(16000) << 20, uint64_t(3) << 30, uint64_t(4) << 30};
    }
};

// Writes one report into a fresh log, and ends the inner scope so the log is closed before it is
// read. It then cuts the fixed header and footer off, leaving only the report's rows.
std::string Report(CFixedFacts& facts)
{
    test_support::TempDir dir;
    const auto path = dir.Path() / "log.html";
    {
        CLogFile log(path.string());
        LogSystemInfo(log, facts);
    }
    std::string text = ReadWithoutStamps(path);
    return text.substr(log_rows::kHeader.size(), text.size() - log_rows::kHeader.size() - log_rows::kFooter.size());
}

// The memory block is the same in both expected reports, framed by blank rows.
const std::string kMemoryRows = Row("BLUE", " ") + Row("BLUE", "<B>Memory status</B>") +
                                Row("BLUE", "Physical Memory (free/total): 1500Mb / 16000Mb") +
                                Row("BLUE", "Page File (free/total): 3072Mb / 4096Mb") + Row("BLUE", " ");

TEST(SystemReport, ListsSystemProcessorClockAndMemory)
{
    CFixedFacts facts;
    const std::string expected =
        Row("BLACK", "<hr width=100% noshade size='1px'>") + Row("BLUE", "<B>Operating System</B>") +
        Row("BLUE", "Debian GNU/Linux 12 (bookworm) Linux 6.1.0-18-amd64 Build 6.1.0") + Row("BLACK", " ") +
        Row("BLUE", "<B>CPU info</B>") + Row("BLUE", "GenuineIntel  Approx 2394Mhz") + kMemoryRows;
    EXPECT_EQ(Report(facts), expected);
    // With a counter present, the clock is measured exactly once per report.
    EXPECT_EQ(facts.measured, 1);
}

TEST(SystemReport, WithoutTimeStampCounterOrDistributionNameLeavesThoseOut)
{
    CFixedFacts facts;
    facts.has_counter = false;
    // Without a distribution name, the OS row starts at the kernel name. Without a counter, the
    // whole vendor-and-clock row is gone and the clock is never measured.
    facts.os.distribution.clear();
    const std::string expected = Row("BLACK", "<hr width=100% noshade size='1px'>") +
                                 Row("BLUE", "<B>Operating System</B>") +
                                 Row("BLUE", "Linux 6.1.0-18-amd64 Build 6.1.0") + Row("BLACK", " ") +
                                 Row("BLUE", "<B>CPU info</B>") + kMemoryRows;
    EXPECT_EQ(Report(facts), expected);
    EXPECT_EQ(facts.measured, 0);
}

TEST(SystemReport, LastErrorLineFlattensTheTextOrSaysThereIsNone)
{
    test_support::TempDir dir;
    const auto path = dir.Path() / "log.html";
    {
        CLogFile log(path.string());
        // The CR LF pair becomes two spaces, and code 2 is printed as eight-digit hex ahead of the
        // text. An empty text instead gives the code in decimal with the fixed wording below.
        LogLastError(log, 2, "No such file\r\nor directory");
        LogLastError(log, 77, "");
    }
    const std::string rows = Row("RED", "GetLastError returned : 0x00000002: No such file  or directory") +
                             Row("RED", "GetLastError returned : 77 (no further information");
    EXPECT_EQ(ReadWithoutStamps(path), log_rows::kHeader + rows + log_rows::kFooter);
}

TEST(SystemReport, RealSystemReportsItsKernelAndMemory)
{
    // Only checks that hold on any host: a kernel name, a positive major version, and free amounts
    // not above totals.
    platform::ISystemFacts& facts = platform::SystemFacts();
    const platform::OsFacts os = facts.Os();
    EXPECT_FALSE(os.kernel_name.empty());
    EXPECT_GT(os.major, 0);
    const platform::MemoryFacts memory = facts.Memory();
    EXPECT_GT(memory.physical_total, 0u);
    EXPECT_LE(memory.physical_available, memory.physical_total);
    EXPECT_LE(memory.swap_free, memory.swap_total);
    // The error code is expected to be read back from errno.
    errno = ENOENT;
    EXPECT_EQ(platform::LastErrorCode(), ENOENT);
    EXPECT_FALSE(platform::ErrorText(ENOENT).empty());
}

TEST(SystemReport, PresentIntervalNames)
{
    // The known values are 0 and single bits: 4 names THREE, 8 names FOUR, and 0x80000000 names
    // IMMEDIATE. The value 3 (two bits) and the unlisted bit 16 both get the unknown name.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "D3DPRESENT_INTERVAL_DEFAULT"},        {1, "D3DPRESENT_INTERVAL_ONE"},
        {2, "D3DPRESENT_INTERVAL_TWO"},            {4, "D3DPRESENT_INTERVAL_THREE"},
        {8, "D3DPRESENT_INTERVAL_FOUR"},           {0x80000000u, "D3DPRESENT_INTERVAL_IMMEDIATE"},
        {3, "Unknown PresentInterval"},            {16, "Unknown PresentInterval"},
    };
    for (const auto& [value, name] : cases)
        EXPECT_STREQ(GetPresentIntervalName(value), name) << value;
}

} // namespace
