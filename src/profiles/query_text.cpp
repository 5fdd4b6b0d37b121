// Statement text with bound values; see query_text.h.
#include "profiles/query_text.h"

#include "engine/engine_helpers.h"
#include "platform/escaped_text.h"

namespace PROFILES {

CQueryText& CQueryText::AppendSql(const std::string& sql)
{
    _sql += sql;
    _shown += sql;
    return *this;
}

CQueryText& CQueryText::AppendInt(int value)
{
    // Each value adds one '?' to the run text and one param, so marks and params stay in the same
    // order; AppendInt(7) adds ? to Sql and 7 to Shown.
    _sql += '?';
    _shown += IntToString(value);
    _params.emplace_back(std::int64_t{value});
    return *this;
}

CQueryText& CQueryText::AppendFloat(float value)
{
    const std::string text = FloatToString(value);
    _sql += '?';
    _shown += "'" + text + "'";
    _params.emplace_back(text);
    return *this;
}

CQueryText& CQueryText::AppendString(const std::string& value)
{
    _sql += '?';
    _shown += platform::QuotedName(value);
    _params.emplace_back(value);
    return *this;
}

CQueryText& CQueryText::Append(const CQueryText& other)
{
    _sql += other._sql;
    _shown += other._shown;
    // The other's params follow this one's, just as its '?' marks follow ours in the joined text.
    _params.insert(_params.end(), other._params.begin(), other._params.end());
    return *this;
}

} // namespace PROFILES
