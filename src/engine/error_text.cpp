// Failure texts with one "Error:"; see error_text.h.
#include "engine/error_text.h"

#include <cctype>
#include <filesystem>

#include "platform/escaped_text.h"

namespace {

// Kept in lower case because StartsWithMark compares each text character after tolower; the colon
// belongs to the mark, so "Errors" does not match.
constexpr std::string_view kMark = "error:";
constexpr std::string_view kBlanks = " \t\r\n";

std::string_view TrimFront(std::string_view text)
{
    const size_t start = text.find_first_not_of(kBlanks);
    // Text made only of blanks gives the empty view rather than a substr from npos.
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool StartsWithMark(std::string_view text)
{
    if (text.size() < kMark.size())
        return false;
    for (size_t i = 0; i < kMark.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != kMark[i])
            return false;
    return true;
}

} // namespace

std::string WithoutErrorMark(std::string_view text)
{
    text = TrimFront(text);
    // Repeated marks are removed one at a time: "Error: error: disk full" gives "disk full".
    while (StartsWithMark(text))
        text = TrimFront(text.substr(kMark.size()));
    return std::string(text);
}

std::string ErrorText(std::string_view reason)
{
    const std::string said = WithoutErrorMark(reason);
    // A reason made only of marks and blanks, such as "Error:", becomes "Error: unknown failure".
    return "Error: " + (said.empty() ? std::string("unknown failure") : said);
}

std::string ErrorText(std::string_view context, std::string_view reason)
{
    const std::string said = WithoutErrorMark(reason);
    const std::string what = WithoutErrorMark(context);
    // When either side is empty, the one-argument form is used, so no stray ": " appears.
    if (said.empty())
        return ErrorText(what);
    if (what.empty())
        return ErrorText(said);
    return "Error: " + what + ": " + said;
}

std::string ExceptionText(const std::exception& error)
{
    const auto* file_error = dynamic_cast<const std::filesystem::filesystem_error*>(&error);
    if (file_error == nullptr)
        return error.what();
    // The library's text is "<what failed>: <message> [path1] [path2]"; what
    // failed is its own words, kept, and the rest is made here.
    const std::string said = file_error->what();
    const std::string message = file_error->code().message();
    // This finds where the code's message starts in the library text; the part before it is kept,
    // and the raw paths after it are dropped.
    const size_t end = said.find(": " + message);
    std::string text = end == std::string::npos ? "filesystem error" : said.substr(0, end);
    text += ": " + message;
    // Each non-empty path is appended quoted; an empty path2 adds nothing.
    for (const std::filesystem::path* path : {&file_error->path1(), &file_error->path2()}) {
        if (!path->empty())
            text += " " + platform::QuotedName(path->string());
    }
    return text;
}
