// Shared test helpers; see test_support.h.
#include "support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

namespace test_support {

// Joins `relative` onto the build's VANTREL_FIXTURES_DIR; an absolute `relative` replaces that
// folder, as with any std::filesystem join.
std::filesystem::path Fixture(const std::string& relative)
{
    return std::filesystem::path(VANTREL_FIXTURES_DIR) / relative;
}

std::filesystem::path ShippedData(const std::string& relative)
{
    return std::filesystem::path(VANTREL_DATA_DIR) / relative;
}

// Tries random names until create_directory makes one: it returns false for a name that already
// exists, so no folder already there is taken over, and the error_code keeps each failed attempt
// from throwing.
TempDir::TempDir()
{
    std::random_device seed;
    std::mt19937_64 generator(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("vantrel-test-" + std::to_string(generator()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            _path = candidate;
            return;
        }
    }
}

TempDir::~TempDir()
{
    std::error_code error;
    std::filesystem::remove_all(_path, error);
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value)
    : _name(name)
{
    // Copied now, since setenv below may replace what getenv points at; _previous is left empty
    // only when the variable was absent, so the destructor knows whether to set it back or remove
    // it.
    if (const char* previous = std::getenv(name))
        _previous = previous;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (_previous)
        setenv(_name, _previous->c_str(), 1);
    else
        unsetenv(_name);
}

// The old directory is read in the initializer, before the change; if the change throws,
// construction fails and there is nothing to restore.
ScopedWorkingDir::ScopedWorkingDir(const std::filesystem::path& path) : _previous(std::filesystem::current_path())
{
    std::filesystem::current_path(path);
}

ScopedWorkingDir::~ScopedWorkingDir()
{
    std::error_code error;
    std::filesystem::current_path(_previous, error);
}

namespace {

struct AfterEachTestSteps {
    std::vector<std::function<std::function<void()>()>> savers;
    std::vector<std::function<void()>> steps;
};

// Built on first use, so registrations from inline variables in any translation unit find it
// whatever the order of static initialisation.
AfterEachTestSteps& Steps()
{
    static AfterEachTestSteps steps;
    return steps;
}

} // namespace

AfterEachTest::AfterEachTest(std::function<std::function<void()>()> save)
{
    Steps().savers.push_back(std::move(save));
}

// Clearing first keeps a repeated call from doubling the steps; each saver captures its value at
// this moment.
void AfterEachTest::SaveBeforeTests()
{
    AfterEachTestSteps& all = Steps();
    all.steps.clear();
    for (const auto& save : all.savers)
        all.steps.push_back(save());
}

void AfterEachTest::RunAfterTest()
{
    const auto& steps = Steps().steps;
    // Reverse order: the step registered last runs first.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        (*step)();
}

// Example: base "/tmp/a", tail "t", letter "é" (2 bytes), length 19: left is 11, five letters fill
// 10 bytes and one 'x' the 11th, so the path is 18 bytes and 19 with the tail. The result is exact
// whenever base plus tail equals `length` or falls at least two bytes short of it.
std::filesystem::path MakeLongFolder(const std::filesystem::path& base, std::size_t length, const std::string& letter,
                                     const std::string& tail)
{
    constexpr std::size_t kLongestName = 240; // the system allows 255 bytes
    std::string path = base.string();
    while (path.size() + tail.size() + 1 < length) {
        const std::size_t left = length - tail.size() - path.size() - 1; // after the next '/'
        // Never leave a single byte, which would be a '/' without a name.
        const std::size_t take = left <= kLongestName ? left : std::min(kLongestName, left - 2);
        std::string name;
        while (name.size() + letter.size() <= take)
            name += letter;
        name.resize(take, 'x');
        path += "/" + name;
    }
    std::filesystem::create_directories(path);
    return path;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> FolderTree(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    // Full paths, not relative ones as in FolderBytes; a missing `folder` throws filesystem_error.
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.insert(entry.path().string() +
                     (entry.is_symlink() ? " -> " + std::filesystem::read_symlink(entry).string() : ""));
    }
    return names;
}

std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> tree;
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        // is_regular_file follows links, so a link to a file stores the target's bytes; anything
        // else that is not a regular file stores "<folder>".
        tree[name] = entry.is_regular_file() ? ReadFile(entry.path()) : "<folder>";
    }
    return tree;
}

int ThreadsNamed(const std::string& prefix)
{
    int count = 0;
    std::error_code error;
    // Linux lists one /proc/self/task entry per thread, its name in comm; without /proc the
    // error_code ends the loop at once and the count is 0.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        if (ReadFile(task.path() / "comm").rfind(prefix, 0) == 0)
            ++count;
    }
    return count;
}

} // namespace test_support
