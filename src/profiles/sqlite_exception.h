// The one error type of the database layer: an SQLite result code (or one of
// the layer's own codes) with its message. Readers of the profile database
// throw it; writers catch it, log it and report failure.
#pragma once

#include <exception>
#include <string>

namespace db {

class sqlite_exception : public std::exception {
public:
    sqlite_exception(int code, std::string message)
        : _code(code), _message(std::move(message))
    {
    }
    ~sqlite_exception() override = default;

    const char* what() const noexcept override { return _message.c_str(); }
    int GetCode() const noexcept { return _code; }

private:
    int _code;
    std::string _message;
};

} // namespace db
