// Small helpers shared by the test suites: fixture paths and a temporary
// save folder (XDG_DATA_HOME) that disappears with the test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace test_support {

// Absolute path of a file under tests/fixtures/.
std::filesystem::path Fixture(const std::string& relative);

// Absolute path of a file under the shipped data/ folder.
std::filesystem::path ShippedData(const std::string& relative);

// A fresh folder under the system's temporary folder, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Sets (or, with no value, removes) an environment variable for its lifetime
// and restores what was there before.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _previous;
};

// Points XDG_DATA_HOME at a temporary folder for its lifetime and restores the
// previous value afterwards.
class ScopedDataHome {
public:
    ScopedDataHome() : _env("XDG_DATA_HOME", _dir.Path().string()) {}

    const std::filesystem::path& Path() const { return _dir.Path(); }

private:
    TempDir _dir;
    ScopedEnv _env;
};

class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::filesystem::path& path);
    ~ScopedWorkingDir();
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::filesystem::path _previous;
};

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

} // namespace test_support
