// "C"-locale number formatting and reading over POSIX per-thread locales
// (see c_locale.h).
#include "platform/c_locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace platform {
namespace {

// The "C" locale object, made once and kept for the life of the process.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Selects the "C" locale for the calling thread while it lives. uselocale with
// a null locale only reports the current one, so a missing "C" locale object
// leaves the thread as it was.
class CScopedThreadLocale {
public:
    CScopedThreadLocale() : _previous(uselocale(CLocale())) {}
    ~CScopedThreadLocale() { uselocale(_previous); }
    CScopedThreadLocale(const CScopedThreadLocale&) = delete;
    CScopedThreadLocale& operator=(const CScopedThreadLocale&) = delete;

private:
    locale_t _previous;
};

} // namespace

int FormatCLocale(char* buffer, std::size_t size, const char* format, std::va_list arguments)
{
    const CScopedThreadLocale scope;
    return std::vsnprintf(buffer, size, format, arguments);
}

double ParseDoubleCLocale(const char* text)
{
    if (text == nullptr) {
        return 0.0;
    }
    const locale_t locale = CLocale();
    if (locale == static_cast<locale_t>(nullptr)) {
        return std::strtod(text, nullptr); // no memory for a locale object: the process locale
    }
    return strtod_l(text, nullptr, locale);
}

} // namespace platform
