// The user's language from the locale environment; see user_locale.h.
#include "platform/user_locale.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// Several codes share one id here (nb, nn and no all give 0x14; bs, hr and sr all give 0x1A), so
// an id does not lead back to a single code.
struct LanguageId {
    std::string_view code; // ISO 639-1, or 639-2/3 where a locale uses that
    int id;                // Windows primary language id (low ten bits of a LANGID)
};

// Windows primary language ids of the languages a locale can name.
constexpr LanguageId kLanguageIds[] = {
    {"af", 0x36}, {"am", 0x5E}, {"ar", 0x01}, {"az", 0x2C}, {"be", 0x23}, {"bg", 0x02}, {"bn", 0x45},
    {"bs", 0x1A}, {"ca", 0x03}, {"cs", 0x05}, {"cy", 0x52}, {"da", 0x06}, {"de", 0x07}, {"el", 0x08},
    {"en", 0x09}, {"es", 0x0A}, {"et", 0x25}, {"eu", 0x2D}, {"fa", 0x29}, {"fi", 0x0B}, {"fil", 0x64},
    {"fo", 0x38}, {"fr", 0x0C}, {"ga", 0x3C}, {"gd", 0x91}, {"gl", 0x56}, {"gu", 0x47}, {"he", 0x0D},
    {"hi", 0x39}, {"hr", 0x1A}, {"hu", 0x0E}, {"hy", 0x2B}, {"id", 0x21}, {"is", 0x0F}, {"it", 0x10},
    {"ja", 0x11}, {"ka", 0x37}, {"kk", 0x3F}, {"km", 0x53}, {"kn", 0x4B}, {"ko", 0x12}, {"ky", 0x40},
    {"lo", 0x54}, {"lt", 0x27}, {"lv", 0x26}, {"mk", 0x2F}, {"ml", 0x4C}, {"mn", 0x50}, {"mr", 0x4E},
    {"ms", 0x3E}, {"mt", 0x3A}, {"nb", 0x14}, {"ne", 0x61}, {"nl", 0x13}, {"nn", 0x14}, {"no", 0x14},
    {"pa", 0x46}, {"pl", 0x15}, {"pt", 0x16}, {"rm", 0x17}, {"ro", 0x18}, {"ru", 0x19}, {"si", 0x5B},
    {"sk", 0x1B}, {"sl", 0x24}, {"sq", 0x1C}, {"sr", 0x1A}, {"sv", 0x1D}, {"sw", 0x41}, {"ta", 0x49},
    {"te", 0x4A}, {"tg", 0x28}, {"th", 0x1E}, {"tl", 0x64}, {"tr", 0x1F}, {"tt", 0x44}, {"uk", 0x22},
    {"ur", 0x20}, {"uz", 0x43}, {"vi", 0x2A}, {"zh", 0x04},
};

// An unset variable and one set to an empty value both come out as "", so callers cannot tell them
// apart.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Besides "", "C" and "POSIX", any name starting with "C." (such as "C.UTF-8") counts as plain, so
// it neither gives way to LANGUAGE nor yields a language id.
bool IsPlainLocale(const std::string& name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

} // namespace

std::string UserLocaleName()
{
    std::string locale;
    // The first variable with a non-empty value wins; when all three are unset or empty, locale
    // stays "" and is returned at once, "" being plain.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Variable(name);
        if (!locale.empty())
            break;
    }
    if (IsPlainLocale(locale))
        return locale;
    const std::string priorities = Variable("LANGUAGE");
    // Only the text before the first ':' counts, so LANGUAGE="pt_BR:pt:en" gives "pt_BR"; an unset
    // LANGUAGE, or one starting with ':', leaves the locale from above.
    const std::string first = priorities.substr(0, priorities.find(':'));
    return first.empty() ? locale : first;
}

int PrimaryLanguageIdOf(const std::string& locale_name)
{
    if (IsPlainLocale(locale_name))
        return kNeutralLanguageId;
    // The code also ends at '-', so "ru_RU.UTF-8" gives "ru", "sr@latin" gives "sr", "en-US" gives
    // "en" and a bare "de" is kept whole.
    std::string code = locale_name.substr(0, locale_name.find_first_of("_.@-"));
    // Only ASCII capitals are lowered, by hand, so the result does not depend on the process's
    // locale: "RU_ru" finds "ru".
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    const auto* found = std::find_if(std::begin(kLanguageIds), std::end(kLanguageIds),
                                     [&](const LanguageId& entry) { return entry.code == code; });
    return found != std::end(kLanguageIds) ? found->id : kNeutralLanguageId;
}

int UserPrimaryLanguageId()
{
    return PrimaryLanguageIdOf(UserLocaleName());
}

} // namespace platform
