// Small helpers shared by the test suites: fixture paths and a temporary
// save folder (XDG_DATA_HOME) that disappears with the test.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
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

// What a layer keeps for the whole process (a keeper built on first use, a
// global value), put back after every test as the test program had it before
// the first one, so each test starts as if it ran alone. Made as inline
// variables in the support headers of the layers (support/*_state.h), which a
// test folder includes once; the steps run in the reverse order of making.
class AfterEachTest {
public:
    // Runs `reset` after each test.
    static AfterEachTest Reset(std::function<void()> reset)
    {
        return AfterEachTest([reset = std::move(reset)] { return reset; });
    }
    // Gives `global` back the value it had before the first test.
    template <typename T>
    static AfterEachTest Restore(T& global)
    {
        return AfterEachTest([&global] { return std::function<void()>([&global, saved = global] { global = saved; }); });
    }

    // Takes the values to restore (once, before the first test) and runs
    // every step (after each test); the test program's listener calls them.
    static void SaveBeforeTests();
    static void RunAfterTest();

private:
    // `save` is called before the first test and returns the step.
    explicit AfterEachTest(std::function<std::function<void()>()> save);
};

// Makes and returns a folder below `base`, nested folders of the UTF-8
// `letter` repeated (each name at most 240 bytes, ASCII 'x' making up the
// bytes a whole letter would overrun), so that its path followed by `tail`
// is exactly `length` bytes long.
std::filesystem::path MakeLongFolder(const std::filesystem::path& base, std::size_t length, const std::string& letter,
                                     const std::string& tail);

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The paths of everything below a folder, a symbolic link as "path ->
// what it holds", never followed: what a test compares to learn that
// nothing was made or changed there.
std::set<std::string> FolderTree(const std::filesystem::path& folder);

// Everything below a folder by its path relative to it, with a file's bytes
// ("<folder>" for a folder): what a test compares to learn that a folder is
// byte for byte as it was.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder);

// The threads of this process whose name begins with `prefix` (SDL names its
// audio output's mixing thread "SDLAudioP<n>").
int ThreadsNamed(const std::string& prefix);

} // namespace test_support
