// A place for one profile database test: a temporary save folder, and a
// temporary working folder holding the content files the store reads
// (Settings/Profiles.xml, Levels/Episodes.xml), by default the fixtures of
// tests/fixtures/profiles/. Tests change the content by editing that text.
#pragma once

#include <filesystem>
#include <string>

#include "engine/save_dir.h"
#include "support/test_support.h"

namespace profiles_test {

class CProfileTestEnv {
public:
    CProfileTestEnv();
    ~CProfileTestEnv();
    CProfileTestEnv(const CProfileTestEnv&) = delete;
    CProfileTestEnv& operator=(const CProfileTestEnv&) = delete;

    const CSaveDir* SaveDir() const { return &_save_dir; }
    std::filesystem::path DatabasePath() const;

    static std::string FixtureSchema();
    static std::string FixtureEpisodes();
    void WriteSchema(const std::string& xml);
    void WriteEpisodes(const std::string& xml);
    void RemoveEpisodes();

    // The first line printed by the sqlite3 program for the statement, run
    // on the database file; "" when it prints nothing.
    std::string Sqlite3(const std::string& statement) const;

private:
    test_support::ScopedDataHome _home;
    CSaveDir _save_dir;
    test_support::TempDir _content;
    std::filesystem::path _previous_folder;
};

// The text with every occurrence of `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to);

} // namespace profiles_test
