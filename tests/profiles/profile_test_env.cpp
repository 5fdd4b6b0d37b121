// Test place for the profile database; see profile_test_env.h.
#include "profile_test_env.h"

#include <cstdlib>
#include <fstream>

namespace profiles_test {

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    // Creates Settings or Levels first, since the content folder starts empty.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// The working folder is recorded before it changes, so the destructor can go back; the fixtures
// are written first, then the process works inside the content folder, where the store finds them.
CProfileTestEnv::CProfileTestEnv() : _previous_folder(std::filesystem::current_path())
{
    WriteSchema(FixtureSchema());
    WriteEpisodes(FixtureEpisodes());
    std::filesystem::current_path(_content.Path());
}

CProfileTestEnv::CProfileTestEnv(std::size_t path_length, const std::string& letter)
    : _long_home(std::in_place, "XDG_DATA_HOME",
                 test_support::MakeLongFolder(_home.Path(), path_length, letter, "/Kestrune/Vantrel 3/profile.db")
                     .string()),
      _previous_folder(std::filesystem::current_path())
{
    WriteSchema(FixtureSchema());
    WriteEpisodes(FixtureEpisodes());
    std::filesystem::current_path(_content.Path());
}

CProfileTestEnv::~CProfileTestEnv()
{
    std::error_code ignored;
    // Errors are ignored, since a destructor must not throw and the old folder may be gone.
    std::filesystem::current_path(_previous_folder, ignored);
}

std::filesystem::path CProfileTestEnv::DatabasePath() const
{
    // Plain string joining, so the separator must already end the text of GetPath.
    return _save_dir.GetPath() + "profile.db";
}

std::string CProfileTestEnv::FixtureSchema()
{
    return test_support::ReadFile(test_support::Fixture("profiles/Profiles.xml"));
}

std::string CProfileTestEnv::FixtureEpisodes()
{
    return test_support::ReadFile(test_support::Fixture("profiles/Episodes.xml"));
}

void CProfileTestEnv::WriteSchema(const std::string& xml)
{
    WriteText(_content.Path() / "Settings" / "Profiles.xml", xml);
}

void CProfileTestEnv::WriteEpisodes(const std::string& xml)
{
    WriteText(_content.Path() / "Levels" / "Episodes.xml", xml);
}

void CProfileTestEnv::RemoveEpisodes()
{
    std::filesystem::remove(_content.Path() / "Levels" / "Episodes.xml");
}

std::string CProfileTestEnv::Sqlite3(const std::string& statement) const
{
    // The program takes paths of up to 504 bytes (its journal's name 8 more).
    std::filesystem::path database = DatabasePath();
    // Longer paths are copied, with any journal, to a short path under the temporary home; old
    // copies are removed first, so a journal from an earlier call is never paired with a new file.
    if (database.string().size() > 504 && std::filesystem::exists(database)) {
        const std::filesystem::path copy = _home.Path() / "copy.db";
        for (const char* suffix : {"", "-journal"}) {
            std::filesystem::remove(copy.string() + suffix);
            if (std::filesystem::exists(database.string() + suffix))
                std::filesystem::copy_file(database.string() + suffix, copy.string() + suffix);
        }
        database = copy;
    }
    const auto output = std::filesystem::path(_home.Path()) / "sqlite3.out";
    // Output and errors go to one file, so a failure returns sqlite3's own message after the
    // prefix.
    const std::string command = "sqlite3 '" + database.string() + "' \"" + statement + "\" > '" +
                                output.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        return "sqlite3 failed: " + test_support::ReadFile(output);
    std::string text = test_support::ReadFile(output);
    // Only the first line is kept; with no newline, find gives npos and the whole text is
    // returned.
    return text.substr(0, text.find('\n'));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains from is not
    // matched again: Replaced("aa", "a", "aa") gives "aaaa" and stops.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace profiles_test
