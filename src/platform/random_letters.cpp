// Random letters that never wait; see random_letters.h.
#include "platform/random_letters.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

ssize_t SystemRandom(void* buffer, std::size_t length, unsigned int flags)
{
    return getrandom(buffer, length, flags);
}

// Fills the bytes from the call; false when it has nothing (yet) or fails.
bool FromGenerator(RandomBytesCall call, unsigned char* bytes, std::size_t length)
{
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got = call(bytes + filled, length - filled, GRND_NONBLOCK);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        filled += std::size_t(got);
    }
    return true;
}

// /dev/urandom never waits, seeded or not.
bool FromUrandom(unsigned char* bytes, std::size_t length)
{
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got = read(fd, bytes + filled, length - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += std::size_t(got);
    }
    close(fd);
    return filled == length;
}

// The last resort: no two calls of one process give the same bytes, and
// other processes would have to know the moment to the nanosecond.
void FromClock(unsigned char* bytes, std::size_t length)
{
    static std::atomic<uint64_t> calls{0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t state = uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
    state ^= uint64_t(getpid()) << 32;
    state += ++calls * 0x9E3779B97F4A7C15u;
    for (std::size_t i = 0; i < length; ++i) {
        // splitmix64: each step spreads every bit of the state over the output.
        uint64_t mixed = (state += 0x9E3779B97F4A7C15u);
        mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9u;
        mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBu;
        bytes[i] = static_cast<unsigned char>(mixed ^ (mixed >> 31));
    }
}

} // namespace

bool IsRandomLetter(char c)
{
    return c != '\0' && std::char_traits<char>::find(kLetters, sizeof kLetters - 1, c) != nullptr;
}

std::string RandomLetters(std::size_t count, RandomBytesCall call)
{
    std::vector<unsigned char> bytes(count);
    if (!FromGenerator(call ? call : &SystemRandom, bytes.data(), count) && !FromUrandom(bytes.data(), count))
        FromClock(bytes.data(), count);
    std::string letters;
    letters.reserve(count);
    for (const unsigned char byte : bytes)
        letters += kLetters[byte % (sizeof kLetters - 1)];
    return letters;
}

} // namespace platform
