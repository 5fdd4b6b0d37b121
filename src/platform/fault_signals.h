// Processor faults (invalid memory access, bus error, arithmetic fault)
// reported to a handler on the faulting thread, which may throw a C++
// exception out of the fault: the build compiles with -fnon-call-exceptions,
// so the throw unwinds from the faulting instruction to the nearest handler.
#pragma once

#include <cstdint>

namespace platform {

enum class FaultKind {
    InvalidAccess,       // access to unmapped or protected memory
    MisalignedAccess,    // bus error from an unaligned access
    PageInError,         // bus error from a mapping without backing (e.g. a truncated file)
    IntegerDivideByZero,
    IntegerOverflow,
    FloatDivideByZero,
    FloatOverflow,
    FloatUnderflow,
    FloatInexact,
    FloatInvalid,
    Other,
};

struct FaultInfo {
    FaultKind kind = FaultKind::Other;
    const void* instruction = nullptr;  // address of the faulting instruction
    const void* data_address = nullptr; // memory address of a faulting access
    bool is_write = false;              // the faulting access was a write (where the processor tells)
};

// Called on the faulting thread with the fault. It is expected to throw; if it
// returns, the fault takes its default course and ends the process.
using FaultHandler = void (*)(const FaultInfo& fault);

// Routes SIGSEGV, SIGBUS and SIGFPE raised by the processor to `handler` (null
// restores the default actions), and unblocks them in the calling thread
// (threads made after inherit that). The same signals sent by a process
// (kill, raise) are not faults and keep their default action.
void SetFaultHandler(FaultHandler handler);

} // namespace platform
