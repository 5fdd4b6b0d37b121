// The end signals over sigaction and the thread's mask; see end_signals.h.
#include "platform/end_signals.h"

#include <atomic>
#include <iterator>

namespace platform {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
static_assert(std::size(kEndSignals) == CEndSignalsToQuit::kCount);

// Set by the handler on whichever thread the signal reaches.
std::atomic<int> g_end_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

void NoteEndSignal(int signal)
{
    g_end_signal.store(signal);
}

} // namespace

void UnblockEndSignals()
{
    sigset_t ends;
    sigemptyset(&ends);
    for (const int number : kEndSignals)
        sigaddset(&ends, number);
    pthread_sigmask(SIG_UNBLOCK, &ends, nullptr);
}

CEndSignalsToQuit::CEndSignalsToQuit()
{
    struct sigaction action {};
    action.sa_handler = NoteEndSignal;
    sigemptyset(&action.sa_mask);
    // The program's reads and writes go on as if nothing came.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kCount; ++i) {
        sigaction(kEndSignals[i], nullptr, &_before[i]);
        if ((_before[i].sa_flags & SA_SIGINFO) == 0 && _before[i].sa_handler == SIG_DFL)
            sigaction(kEndSignals[i], &action, nullptr);
    }
}

CEndSignalsToQuit::~CEndSignalsToQuit()
{
    for (int i = 0; i < kCount; ++i)
        sigaction(kEndSignals[i], &_before[i], nullptr);
}

bool TakeEndSignal()
{
    return g_end_signal.exchange(0) != 0;
}

} // namespace platform
