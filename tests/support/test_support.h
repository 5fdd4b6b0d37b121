// Small helpers shared by the test suites: fixture paths and a temporary
// save folder (XDG_DATA_HOME) that disappears with the test.
#pragma once

#include <filesystem>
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

// Points XDG_DATA_HOME at a temporary folder for its lifetime and restores the
// previous value afterwards.
class ScopedDataHome {
public:
    ScopedDataHome();
    ~ScopedDataHome();
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

    const std::filesystem::path& Path() const { return _dir.Path(); }

private:
    TempDir _dir;
    bool _had_previous = false;
    std::string _previous;
};

// Moves the working folder for its lifetime (content paths are relative to
// it) and moves back afterwards.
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
