// Damaged save files kept aside; see damaged_copy.h.
#include "profiles/damaged_copy.h"

#include <cerrno>

#include "platform/file_system.h"

namespace {

// Damaged copies of one file kept side by side at most; past them the next
// one stays where it is.
constexpr int kMaxKeptCopies = 100;

} // namespace

std::string KeepDamagedAside(const std::string& path, const MoveToNewNameFunction& move)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = has_extension ? path.substr(0, dot) : path;
    const std::string extension = has_extension ? path.substr(dot) : "";
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        const std::string aside = stem + ".damaged" + (n > 1 ? "-" + std::to_string(n) : "") + extension;
        switch (move(path, aside)) {
        case platform::NewFileResult::Written:
            return aside;
        case platform::NewFileResult::Exists:
            continue;
        case platform::NewFileResult::Failed:
            return {};
        }
    }
    errno = EEXIST;
    return {};
}
