// Fault translation: real faults in a child process arrive as exceptions with
// their kind, address and code; every fault kind maps to its code and text.
#include "engine/seh_translator.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The faulting functions stay out of the sanitizers' reach, so the processor
// itself raises the fault in every build.
#define FAULTING __attribute__((noinline, no_sanitize("address", "undefined")))

// g++'s non-call exceptions unwind the very frame that faulted. clang takes
// the flag but unwinds only from calls: there the frames above the faulting
// one are cleaned up, and the faulting frame's own objects are left.
#if defined(__clang__)
constexpr bool kFaultingFrameUnwinds = false;
#else
constexpr bool kFaultingFrameUnwinds = true;
#endif

bool g_guard_destroyed = false;
bool g_caller_guard_destroyed = false;

struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

FAULTING int ReadThrough(const volatile int* pointer)
{
    Guard guard{&g_guard_destroyed};
    return *pointer;
}

FAULTING int ReadThroughFromACaller(const volatile int* pointer)
{
    Guard guard{&g_caller_guard_destroyed};
    return ReadThrough(pointer) + 1;
}

FAULTING void WriteAt(uintptr_t address)
{
    *reinterpret_cast<volatile int*>(address) = 1;
}

FAULTING int Divide(int numerator, int denominator)
{
    const volatile int divisor = denominator;
    return numerator / divisor;
}

// Where a function's code starts, to check that a fault address lies in it.
template <typename Function>
uintptr_t CodeOf(Function* function)
{
    return reinterpret_cast<uintptr_t>(function);
}

bool WithinFunction(const void* address, uintptr_t function)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    return at >= function && at < function + 512;
}

// Runs `body` in a child process and returns what it printed; the child's
// death by a signal fails the test.
std::string RunInChild(const std::function<std::string()>& body)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::string result = body();
        if (write(channel[1], result.data(), result.size()) < 0)
            _exit(2);
        _exit(0);
    }
    close(channel[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return output + "[child killed by signal " + std::to_string(WTERMSIG(status)) + "]";
    return output;
}

TEST(FaultTranslation, NullReadArrivesAsReadAccessViolationAfterUnwindingTheFrames)
{
    const std::string result = RunInChild([] {
        InstallSEHTranslator();
        g_guard_destroyed = false;
        g_caller_guard_destroyed = false;
        try {
            ReadThroughFromACaller(nullptr);
        } catch (const access_violation& fault) {
            char text[256];
            std::snprintf(text, sizeof text, "%s|%s|%p|%d|%08x|%s|%s", fault.what(), fault.isWrite() ? "write" : "read",
                          fault.badAddress(), WithinFunction(fault.where(), CodeOf(&ReadThrough)) ? 1 : 0,
                          fault.code(), g_guard_destroyed ? "cleaned up" : "guard left",
                          g_caller_guard_destroyed ? "caller cleaned up" : "caller's guard left");
            return std::string(text);
        }
        return std::string("no exception");
    });
    EXPECT_EQ(result, kFaultingFrameUnwinds ? "Access violation|read|(nil)|1|c0000005|cleaned up|caller cleaned up"
                                            : "Access violation|read|(nil)|1|c0000005|guard left|caller cleaned up");
}

TEST(FaultTranslation, WriteToAnUnmappedAddressCarriesTheAddressAndTheWriteFlag)
{
    const std::string result = RunInChild([] {
        InstallSEHTranslator();
        try {
            const volatile uintptr_t unmapped = 0x40;
            WriteAt(unmapped);
        } catch (const access_violation& fault) {
            return std::string(fault.isWrite() ? "write@" : "read@") +
                   std::to_string(reinterpret_cast<uintptr_t>(fault.badAddress()));
        }
        return std::string("no exception");
    });
    EXPECT_EQ(result, "write@64");
}

TEST(FaultTranslation, IntegerDivisionByZeroArrivesAsDivisionByZeroAndLaterFaultsToo)
{
    const std::string result = RunInChild([] {
        InstallSEHTranslator();
        std::string seen;
        // The second fault shows the signal is not left blocked after the first.
        for (int round = 0; round < 2; ++round) {
            try {
                Divide(7, 0);
                seen += "none;";
            } catch (const access_violation&) {
                seen += "access violation;";
            } catch (const win32_exception& fault) {
                char text[128];
                std::snprintf(text, sizeof text, "%s %08x %d;", fault.what(), fault.code(),
                              WithinFunction(fault.where(), CodeOf(&Divide)) ? 1 : 0);
                seen += text;
            }
        }
        return seen;
    });
    EXPECT_EQ(result, "Division by zero c0000094 1;Division by zero c0000094 1;");
}

// A launcher may start the program with every signal blocked; the kernel
// gives a blocked fault its default action, whatever the handler. Faults on
// the thread that installed the translation, and on one it made after, are
// still exceptions.
TEST(FaultTranslation, UnderALauncherThatBlockedEverySignalAFaultIsStillAnException)
{
    const std::string result = RunInChild([] {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_SETMASK, &all, nullptr);
        InstallSEHTranslator();
        std::string seen;
        const auto fault = [&seen](const std::function<void()>& body) {
            try {
                body();
                seen += "none;";
            } catch (const access_violation& fault) {
                seen += std::string(fault.what()) + ";";
            } catch (const win32_exception& fault) {
                seen += std::string(fault.what()) + ";";
            }
        };
        fault([] { ReadThrough(nullptr); });
        fault([] { Divide(7, 0); });
        std::thread([&] { fault([] { ReadThrough(nullptr); }); }).join();
        return seen;
    });
    EXPECT_EQ(result, "Access violation;Division by zero;Access violation;");
}

TEST(FaultTranslation, SignalSentByAProcessIsNotTranslated)
{
    const std::string result = RunInChild([] {
        InstallSEHTranslator();
        try {
            raise(SIGSEGV);
        } catch (...) {
            return std::string("translated");
        }
        return std::string("survived");
    });
    EXPECT_EQ(result, "[child killed by signal " + std::to_string(SIGSEGV) + "]");
}

TEST(FaultTranslation, EveryFaultKindThrowsItsCodeAndText)
{
    using platform::FaultKind;
    struct Case {
        FaultKind kind;
        uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        {FaultKind::IntegerDivideByZero, STATUS_INTEGER_DIVIDE_BY_ZERO, "Division by zero"},
        {FaultKind::FloatDivideByZero, STATUS_FLOAT_DIVIDE_BY_ZERO, "Division by zero"},
        {FaultKind::IntegerOverflow, STATUS_INTEGER_OVERFLOW, "Win32 exception"},
        {FaultKind::FloatOverflow, STATUS_FLOAT_OVERFLOW, "Win32 exception"},
        {FaultKind::FloatUnderflow, STATUS_FLOAT_UNDERFLOW, "Win32 exception"},
        {FaultKind::FloatInexact, STATUS_FLOAT_INEXACT_RESULT, "Win32 exception"},
        {FaultKind::FloatInvalid, STATUS_FLOAT_INVALID_OPERATION, "Win32 exception"},
        {FaultKind::MisalignedAccess, STATUS_DATATYPE_MISALIGNMENT, "Win32 exception"},
        {FaultKind::PageInError, STATUS_IN_PAGE_ERROR, "Win32 exception"},
        {FaultKind::Other, STATUS_UNKNOWN_FAULT, "Win32 exception"},
    };
    int instruction = 0;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.text);
        platform::FaultInfo fault;
        fault.kind = item.kind;
        fault.instruction = &instruction;
        try {
            TranslateSEH(fault);
        } catch (const access_violation&) {
            ADD_FAILURE() << "not an invalid access";
        } catch (const win32_exception& error) {
            EXPECT_EQ(error.code(), item.code);
            EXPECT_STREQ(error.what(), item.text);
            EXPECT_EQ(error.where(), &instruction);
        }
    }

    platform::FaultInfo access;
    access.kind = FaultKind::InvalidAccess;
    access.instruction = &instruction;
    access.data_address = reinterpret_cast<const void*>(0x1234);
    access.is_write = true;
    try {
        TranslateSEH(access);
    } catch (const access_violation& error) {
        const win32_exception& base = error; // copyable as a base, as handlers take it
        const win32_exception copy = base;
        EXPECT_STREQ(copy.what(), "Access violation");
        EXPECT_EQ(copy.code(), STATUS_ACCESS_VIOLATION);
        EXPECT_TRUE(error.isWrite());
        EXPECT_EQ(error.badAddress(), reinterpret_cast<const void*>(0x1234));
    }
}

} // namespace

#undef FAULTING
