// Fault translation; see seh_translator.h.
#include "engine/seh_translator.h"

namespace {

// These string literals live for the whole run, so an exception's _message pointer never dangles.
// Only these three codes get their own text.
const char* MessageOf(uint32_t code)
{
    switch (code) {
    case STATUS_ACCESS_VIOLATION:
        return "Access violation";
    case STATUS_INTEGER_DIVIDE_BY_ZERO:
    case STATUS_FLOAT_DIVIDE_BY_ZERO:
        return "Division by zero";
    default:
        return "Win32 exception";
    }
}

} // namespace

win32_exception::win32_exception(uint32_t code, const void* where)
    : _message(MessageOf(code))
    , _where(where)
    , _code(code)
{
}

access_violation::access_violation(const void* where, bool is_write, const void* bad_address)
    : win32_exception(STATUS_ACCESS_VIOLATION, where)
    , _is_write(is_write)
    , _bad_address(bad_address)
{
}

// FaultKind::Other, and any value not listed here, falls through to STATUS_UNKNOWN_FAULT.
uint32_t FaultCode(platform::FaultKind kind)
{
    using platform::FaultKind;
    switch (kind) {
    case FaultKind::InvalidAccess:
        return STATUS_ACCESS_VIOLATION;
    case FaultKind::MisalignedAccess:
        return STATUS_DATATYPE_MISALIGNMENT;
    case FaultKind::PageInError:
        return STATUS_IN_PAGE_ERROR;
    case FaultKind::IntegerDivideByZero:
        return STATUS_INTEGER_DIVIDE_BY_ZERO;
    case FaultKind::IntegerOverflow:
        return STATUS_INTEGER_OVERFLOW;
    case FaultKind::FloatDivideByZero:
        return STATUS_FLOAT_DIVIDE_BY_ZERO;
    case FaultKind::FloatOverflow:
        return STATUS_FLOAT_OVERFLOW;
    case FaultKind::FloatUnderflow:
        return STATUS_FLOAT_UNDERFLOW;
    case FaultKind::FloatInexact:
        return STATUS_FLOAT_INEXACT_RESULT;
    case FaultKind::FloatInvalid:
        return STATUS_FLOAT_INVALID_OPERATION;
    case FaultKind::Other:
        break;
    }
    return STATUS_UNKNOWN_FAULT;
}

void TranslateSEH(const platform::FaultInfo& fault)
{
    // Only an invalid access carries the write flag and the data address, as access_violation.
    // Every other kind loses those and keeps just its code and the instruction address.
    if (fault.kind == platform::FaultKind::InvalidAccess)
        throw access_violation(fault.instruction, fault.is_write, fault.data_address);
    throw win32_exception(FaultCode(fault.kind), fault.instruction);
}

void InstallSEHTranslator()
{
    // From here on, each fault reported to the platform's handler becomes one of these exceptions,
    // thrown by TranslateSEH.
    platform::SetFaultHandler(&TranslateSEH);
}
