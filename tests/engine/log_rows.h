// Reading a log file back in tests: rows with their time stamps replaced by
// "STAMP", and the expected form of a row.
#pragma once

#include <filesystem>
#include <regex>
#include <string>

#include "support/test_support.h"

namespace log_rows {

inline const std::string kHeader = "<Title>Log File</Title><Html> <Body BgColor = Cornsilk>"
                                   "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Game Log File</B><BR><BR>";
inline const std::string kFooter = "<Title>Log File</Title></Body> </Html>";

inline std::string Row(const std::string& colour, const std::string& content)
{
    return "<Table cellspacing=0 cellpadding=0 border=0><tr><td width='15%'><Font Size = 1 Color = GREEN>STAMP"
           "&nbsp;&nbsp;-&nbsp;&nbsp;</Font></td><td align=left><Font Size = 1 Color = " +
           colour + " Face = Verdana>" + content + "</Font></td></tr></Table>\n";
}

// The file with every time stamp replaced by "STAMP", those of the rows and
// the one a count of repeats ends with; a stamp not of the form
// dd.mm.yyyy hh:mm:ss stays and so fails the comparison.
inline std::string ReadWithoutStamps(const std::filesystem::path& path)
{
    const std::string text = test_support::ReadFile(path);
    static const std::regex stamp(R"((GREEN>|, the last at )[0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2})");
    return std::regex_replace(text, stamp, "$1STAMP");
}

// Whether the file, its stamps replaced, ends with `rows`.
inline bool EndsWith(const std::filesystem::path& path, const std::string& rows)
{
    const std::string text = ReadWithoutStamps(path);
    return text.size() >= rows.size() && text.compare(text.size() - rows.size(), rows.size(), rows) == 0;
}

} // namespace log_rows
