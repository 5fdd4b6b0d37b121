// An SQL statement built piece by piece with its values kept apart: the text
// that runs holds a '?' where each value goes and the values are bound, while
// the text shown in the log has the values written in, integers as "%ld",
// floats as '%f' and texts between single quotes, as the profile database has
// always written them. Floats are bound as that same six-decimal text, so the
// column's type decides what is stored, exactly as with the written-in form.
#pragma once

#include <string>

#include "profiles/database.h"

namespace PROFILES {

class CQueryText {
public:
    CQueryText() = default;
    explicit CQueryText(std::string sql) { AppendSql(sql); }

    CQueryText& AppendSql(const std::string& sql);
    CQueryText& AppendInt(int value);
    CQueryText& AppendFloat(float value);
    CQueryText& AppendString(const std::string& value);
    CQueryText& Append(const CQueryText& other);

    const std::string& Sql() const { return _sql; }
    const db::values& Params() const { return _params; }
    // The statement with its values written in; for the log only.
    const std::string& Shown() const { return _shown; }

private:
    std::string _sql;
    std::string _shown;
    db::values _params;
};

} // namespace PROFILES
