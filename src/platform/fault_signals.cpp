// Fault signals over sigaction; see fault_signals.h.
#include "platform/fault_signals.h"

#include <atomic>
#include <csignal>
#include <ucontext.h>

namespace platform {
namespace {

std::atomic<FaultHandler> g_fault_handler {nullptr};

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE};

FaultKind KindOf(int signal, int code)
{
    if (signal == SIGSEGV)
        return FaultKind::InvalidAccess;
    if (signal == SIGBUS)
        return code == BUS_ADRALN ? FaultKind::MisalignedAccess : FaultKind::PageInError;
    switch (code) {
    case FPE_INTDIV:
        return FaultKind::IntegerDivideByZero;
    case FPE_INTOVF:
        return FaultKind::IntegerOverflow;
    case FPE_FLTDIV:
        return FaultKind::FloatDivideByZero;
    case FPE_FLTOVF:
        return FaultKind::FloatOverflow;
    case FPE_FLTUND:
        return FaultKind::FloatUnderflow;
    case FPE_FLTRES:
        return FaultKind::FloatInexact;
    case FPE_FLTINV:
        return FaultKind::FloatInvalid;
    default:
        return FaultKind::Other;
    }
}

FaultInfo Decode(int signal, const siginfo_t& info, const ucontext_t& context)
{
    FaultInfo fault;
    fault.kind = KindOf(signal, info.si_code);
    fault.data_address = info.si_addr;
#if defined(__x86_64__)
    fault.instruction = reinterpret_cast<const void*>(context.uc_mcontext.gregs[REG_RIP]);
    // Bit 1 of the page-fault error code marks a write access.
    fault.is_write = signal == SIGSEGV && (context.uc_mcontext.gregs[REG_ERR] & 2) != 0;
#elif defined(__aarch64__)
    fault.instruction = reinterpret_cast<const void*>(context.uc_mcontext.pc);
#else
    (void)context;
    fault.instruction = signal == SIGSEGV ? nullptr : info.si_addr;
#endif
    return fault;
}

void RestoreDefault(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void OnFaultSignal(int signal, siginfo_t* info, void* context)
{
    const FaultHandler handler = g_fault_handler.load();
    // A positive code means the kernel raised the signal for a fault; a signal
    // sent by a process can arrive at any instruction and must not throw.
    if (handler == nullptr || info == nullptr || info->si_code <= 0) {
        RestoreDefault(signal);
        raise(signal);
        return;
    }
    handler(Decode(signal, *info, *static_cast<const ucontext_t*>(context)));
    // The handler did not throw: returning re-runs the faulting instruction,
    // which now takes the default action.
    RestoreDefault(signal);
}

} // namespace

void SetFaultHandler(FaultHandler handler)
{
    g_fault_handler.store(handler);
    // A fault the thread blocks gets its default action from the kernel,
    // whatever the handler: a launcher that blocked every signal would
    // end the program at its first fault, with nothing told.
    if (handler != nullptr) {
        sigset_t faults;
        sigemptyset(&faults);
        for (const int signal : kFaultSignals)
            sigaddset(&faults, signal);
        pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
    }
    for (const int signal : kFaultSignals) {
        if (handler == nullptr) {
            RestoreDefault(signal);
            continue;
        }
        struct sigaction action {};
        action.sa_sigaction = OnFaultSignal;
        // The handler is left by a throw, never by a return, so the signal must
        // not stay blocked: SA_NODEFER keeps it out of the mask.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

} // namespace platform
