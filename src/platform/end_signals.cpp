// The end signals over sigaction, the thread's mask and the monotonic
// clock; see end_signals.h.
#include "platform/end_signals.h"

#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <iterator>

namespace platform {
namespace {

static_assert(std::size(kEndSignals) == kEndSignalCount);

// The first untaken end signal: the monotonic millisecond it came at, times
// kNumbers, plus its number; 0 for none. One word, so that the handler, on
// whichever thread the signal reaches, and the taker never see half of it.
constexpr int64_t kNumbers = 128;
static_assert(NSIG <= kNumbers);
std::atomic<int64_t> g_untaken{0};
std::atomic<int64_t> g_patience_ms{kEndSignalPatience.count()};
// Set once the pump took one: the program is ending in order from then on,
// and what comes after only adds a note.
std::atomic<bool> g_ending{false};
std::atomic<LastWordsAtOnce> g_last_words{nullptr};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler may only touch lock-free atomics");
static_assert(std::atomic<int64_t>::is_always_lock_free, "the handler may only touch lock-free atomics");
static_assert(std::atomic<LastWordsAtOnce>::is_always_lock_free, "the handler may only touch lock-free atomics");

// clock_gettime is safe in a handler.
int64_t MonotonicMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void NoteEndSignal(int number)
{
    const int saved_errno = errno;
    const int64_t now = MonotonicMilliseconds();
    int64_t untaken = 0;
    if (!g_untaken.compare_exchange_strong(untaken, now * kNumbers + number) && !g_ending.load() &&
        now - untaken / kNumbers >= g_patience_ms.load()) {
        if (const LastWordsAtOnce last_words = g_last_words.load())
            last_words();
        EndAsByDefault(number);
    }
    errno = saved_errno;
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

void NoteEndSignalsUntilExit(std::chrono::milliseconds patience)
{
    g_patience_ms.store(patience.count());
    struct sigaction action {};
    action.sa_handler = NoteEndSignal;
    sigemptyset(&action.sa_mask);
    // The program's reads and writes go on as if nothing came.
    action.sa_flags = SA_RESTART;
    for (const int number : kEndSignals) {
        struct sigaction before {};
        sigaction(number, nullptr, &before);
        if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_DFL)
            sigaction(number, &action, nullptr);
    }
}

void SetLastWordsAtOnce(LastWordsAtOnce last_words)
{
    g_last_words.store(last_words);
}

bool TakeEndSignal()
{
    if (g_untaken.exchange(0) == 0)
        return false;
    g_ending.store(true);
    return true;
}

int UntakenEndSignal()
{
    return int(g_untaken.load() % kNumbers);
}

bool EndSignalIgnored(int number)
{
    struct sigaction now {};
    return sigaction(number, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN;
}

void EndAsByDefault(int number)
{
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    sigemptyset(&by_default.sa_mask);
    sigaction(number, &by_default, nullptr);
    raise(number);
}

} // namespace platform
