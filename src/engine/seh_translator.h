// Processor faults turned into ordinary exceptions, so the program's normal
// handlers catch an invalid memory access or a division by zero, log it with
// its address and end the run in order instead of crashing. The fault signals
// come from platform/fault_signals.h; the codes are the established 32-bit
// exception codes, so a report reads the same on every system.
#pragma once

#include <cstdint>
#include <exception>

#include "platform/fault_signals.h"

constexpr uint32_t STATUS_ACCESS_VIOLATION = 0xC0000005u;
constexpr uint32_t STATUS_IN_PAGE_ERROR = 0xC0000006u;
constexpr uint32_t STATUS_DATATYPE_MISALIGNMENT = 0x80000002u;
constexpr uint32_t STATUS_INTEGER_DIVIDE_BY_ZERO = 0xC0000094u;
constexpr uint32_t STATUS_INTEGER_OVERFLOW = 0xC0000095u;
constexpr uint32_t STATUS_FLOAT_DIVIDE_BY_ZERO = 0xC000008Eu;
constexpr uint32_t STATUS_FLOAT_INEXACT_RESULT = 0xC000008Fu;
constexpr uint32_t STATUS_FLOAT_INVALID_OPERATION = 0xC0000090u;
constexpr uint32_t STATUS_FLOAT_OVERFLOW = 0xC0000091u;
constexpr uint32_t STATUS_FLOAT_UNDERFLOW = 0xC0000093u;
constexpr uint32_t STATUS_UNKNOWN_FAULT = 0xE0000001u; // a fault the signal does not name further

// A processor fault: "Access violation", "Division by zero" or, for any other
// code, "Win32 exception"; with the code and the faulting instruction's address.
class win32_exception : public std::exception {
public:
    win32_exception(uint32_t code, const void* where);
    const char* what() const noexcept override { return _message; }
    const void* where() const { return _where; }
    uint32_t code() const { return _code; }

private:
    const char* _message;
    const void* _where;
    uint32_t _code;
};

// An invalid memory access, with the accessed address and whether it was a
// write. Catch it before win32_exception.
class access_violation : public win32_exception {
public:
    access_violation(const void* where, bool is_write, const void* bad_address);
    bool isWrite() const { return _is_write; }
    const void* badAddress() const { return _bad_address; }

private:
    bool _is_write;
    const void* _bad_address;
};

// Translates the faults of the calling thread from now on (of the threads
// it makes after too), even where its launcher left them blocked.
void InstallSEHTranslator();

// Throws the exception for a fault: access_violation for an invalid access,
// win32_exception with the fault's code for anything else.
[[noreturn]] void TranslateSEH(const platform::FaultInfo& fault);

// The exception code of a fault kind.
uint32_t FaultCode(platform::FaultKind kind);
