// Temporary files that a killed write left in a folder: only the names the
// atomic write and the write probe make, with their mark, for the files
// asked about, go; a player's own copy, anything named a letter off the
// pattern, any link and anything below the folder stays.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(LeftoverTemporaries, OnlyTheWritesOwnNamesForTheGivenFilesAreRemoved)
{
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {".Config.xml.vantrel-tmp-ABC123", true},
        {".Config.xml.vantrel-tmp-zz09Qa", true},
        {".Registry.xml.vantrel-tmp-k3Rz9Q", true},
        {".write-probe.vantrel-tmp-X1y2Z3", true},
        {"Config.xml", false},                        // the file itself
        {".Config.xml.vantrel-tmp-ABC12", false},     // five letters
        {".Config.xml.vantrel-tmp-ABC1234", false},   // seven
        {".Config.xml.vantrel-tmp-AB-123", false},    // no letter of the alphabet
        {".Config.xml.vantrel-tmp-ABC12\xc3\xa9", false},
        {"Config.xml.vantrel-tmp-ABC123", false},     // no leading dot
        {".Config.xmlvantrel-tmp-ABC123", false},     // no dot before the mark
        {".Config.xml.vantrel_tmp_ABC123", false},    // a mark off by a letter
        {".config.xml.vantrel-tmp-ABC123", false},    // another name: case counts
        {".profile.db.vantrel-tmp-ABC123", false},    // a file not asked about
        {".notes.txt.backup", false},
        // A player's own copies: six letters of the alphabet, but no mark.
        {".Config.xml.backup", false},
        {".Config.xml.before", false},
        {".Registry.xml.myown1", false},
        // Names of the same shape that writes of earlier versions made are
        // not told from those and stay too.
        {".Config.xml.ABC123", false},
        {".Registry.xml.k3Rz9Q", false},
        {".write-probe.X1y2Z3", false},
    };
    test_support::TempDir dir;
    for (const Case& c : cases)
        std::ofstream(dir.Path() / c.name) << "x";
    fs::create_directory(dir.Path() / "Demo");
    std::ofstream(dir.Path() / "Demo" / ".Config.xml.vantrel-tmp-ABC123") << "x";
    fs::create_directory(dir.Path() / ".Registry.xml.vantrel-tmp-Folder");
    fs::create_symlink("Config.xml", dir.Path() / ".Config.xml.vantrel-tmp-Link01");

    EXPECT_EQ(platform::RemoveLeftoverTemporaries(dir.Path().string() + "/", {"Config.xml", "Registry.xml"}), 4);
    for (const Case& c : cases)
        EXPECT_EQ(!fs::exists(dir.Path() / c.name), c.removed) << c.name;
    EXPECT_TRUE(fs::exists(dir.Path() / "Demo" / ".Config.xml.vantrel-tmp-ABC123")) << "a folder below is not looked into";
    EXPECT_TRUE(fs::is_directory(dir.Path() / ".Registry.xml.vantrel-tmp-Folder"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / ".Config.xml.vantrel-tmp-Link01"));
}

// A write killed midway (here by the file size limit's signal, whose
// default ends the process as SIGKILL would) leaves its temporary file; the
// name it made is one the removal knows, and the old file stays whole, as
// do the player's own copies beside it.
TEST(LeftoverTemporaries, WhatAKilledWriteLeftIsFoundAndTheFileKeepsItsContents)
{
    test_support::TempDir dir;
    const std::string folder = dir.Path().string() + "/";
    ASSERT_TRUE(platform::WriteFileAtomically(folder + "Config.xml", "<Config/>", 9));
    const std::vector<std::string> copies = {".Config.xml.backup", ".Config.xml.before", ".Registry.xml.myown1"};
    for (const std::string& copy : copies)
        std::ofstream(folder + copy) << "<Config snd_vol=\"7\"/>";
    const std::string big(64 * 1024, 'x');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        platform::WriteFileAtomically(folder + "Config.xml", big.data(), big.size());
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        left.push_back(entry.path().filename().string());
    ASSERT_EQ(left.size(), 2u + copies.size());
    EXPECT_EQ(platform::RemoveLeftoverTemporaries(folder, {"Config.xml", "Registry.xml"}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1 + copies.size());
    EXPECT_EQ(test_support::ReadFile(folder + "Config.xml"), "<Config/>");
    for (const std::string& copy : copies)
        EXPECT_EQ(test_support::ReadFile(folder + copy), "<Config snd_vol=\"7\"/>") << copy;
}

} // namespace
