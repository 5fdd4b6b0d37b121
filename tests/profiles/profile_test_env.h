// A place for one profile database test: a temporary save folder, and a
// temporary working folder holding the content files the store reads
// (Settings/Profiles.xml, Levels/Episodes.xml), by default the fixtures of
// tests/fixtures/profiles/. Tests change the content by editing that text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/save_dir.h"
#include "support/test_support.h"

namespace profiles_test {

class CProfileTestEnv {
public:
    CProfileTestEnv();
    // With the save folder nested deep enough, in folders named with the
    // UTF-8 letter, that the database file's path is `path_length` bytes.
    CProfileTestEnv(std::size_t path_length, const std::string& letter);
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
    // on the database file (on a copy when its path is longer than the
    // program takes); "" when it prints nothing.
    std::string Sqlite3(const std::string& statement) const;

private:
    test_support::ScopedDataHome _home;
    std::optional<test_support::ScopedEnv> _long_home;
    CSaveDir _save_dir;
    test_support::TempDir _content;
    std::filesystem::path _previous_folder;
};

// The text with every occurrence of `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to);

} // namespace profiles_test
