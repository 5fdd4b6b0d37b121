// The user's language as Windows numbers it. Language lists (Languages.xml)
// name each language by its Windows primary language id (English 9, Russian
// 25, ...), so the locale the user runs under is mapped onto those ids.
// Reading the locale never changes the process's own locale: numbers are
// still written and read the "C" way (c_locale.h).
#pragma once

#include <string>

namespace platform {

// Windows' "neutral" primary language id: no language is known.
constexpr int kNeutralLanguageId = 0;

// The locale name that decides the language of messages, taken from the
// environment the way the C library does for LC_MESSAGES: LC_ALL, then
// LC_MESSAGES, then LANG (the first that is set and not empty). When that
// locale is not "C" or "POSIX", the first entry of the GNU priority list
// LANGUAGE takes precedence. "" when nothing is set.
std::string UserLocaleName();

// The Windows primary language id of a locale name such as "ru_RU.UTF-8",
// "pt_BR", "sr@latin" or "de": the language part (before '_', '.' or '@')
// looked up by its ISO 639 code, case ignored. kNeutralLanguageId for "C",
// "POSIX", "" and languages Windows has no primary id for.
int PrimaryLanguageIdOf(const std::string& locale_name);

// PrimaryLanguageIdOf(UserLocaleName()).
int UserPrimaryLanguageId();

} // namespace platform
