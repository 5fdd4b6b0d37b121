// The save folder: its path below the application-data folder, its rights,
// and a second run over folders that already exist.
#include "engine/save_dir.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/test_support.h"
#include "support/unprivileged.h"
#include "support/write_fault.h"

namespace fs = std::filesystem;
using test_support::ScopedEnv;

namespace {


fs::perms Rights(const fs::path& path)
{
    return fs::status(path).permissions() & fs::perms::all;
}

TEST(SaveDir, LivesBelowDataHomeEndsWithSlashAndIsOpenToTheOwnerOnly)
{
    test_support::ScopedDataHome home;
    CSaveDir dir;
    const fs::path expected = home.Path() / "Kestrune" / "Vantrel 3";
    EXPECT_EQ(dir.GetPath(), expected.string() + "/");
    std::ofstream(dir.GetPath() + "log.html") << "x";
    EXPECT_TRUE(fs::is_regular_file(expected / "log.html"));
    EXPECT_EQ(Rights(home.Path() / "Kestrune"), fs::perms::owner_all);
    EXPECT_EQ(Rights(expected), fs::perms::owner_all);
}

TEST(SaveDir, NewFoldersAreOpenToTheOwnerWhateverTheUmask)
{
    test_support::ScopedDataHome home;
    const mode_t previous = umask(0277);
    const std::string path = CSaveDir().GetPath();
    umask(previous);
    EXPECT_EQ(path, (home.Path() / "Kestrune" / "Vantrel 3").string() + "/");
    EXPECT_EQ(Rights(home.Path() / "Kestrune"), fs::perms::owner_all);
    EXPECT_EQ(Rights(home.Path() / "Kestrune" / "Vantrel 3"), fs::perms::owner_all);
}

TEST(SaveDir, SecondRunKeepsFoldersAndFilesAndClosesLooseRights)
{
    test_support::ScopedDataHome home;
    const std::string first_path = CSaveDir().GetPath();
    std::ofstream(first_path + "Config.xml") << "<Config/>";
    fs::permissions(home.Path() / "Kestrune" / "Vantrel 3", fs::perms::owner_all | fs::perms::group_read |
                                                                 fs::perms::group_exec | fs::perms::others_read |
                                                                 fs::perms::others_exec);

    CSaveDir second;
    second.Init();
    EXPECT_EQ(second.GetPath(), first_path);
    EXPECT_EQ(test_support::ReadFile(first_path + "Config.xml"), "<Config/>");
    EXPECT_EQ(Rights(home.Path() / "Kestrune" / "Vantrel 3"), fs::perms::owner_all);
}

TEST(SaveDir, FallsBackToHomeWhenDataHomeIsUnsetOrRelative)
{
    test_support::TempDir home;
    ScopedEnv home_env("HOME", home.Path().string());
    const std::string expected = (home.Path() / ".local/share/Kestrune/Vantrel 3").string() + "/";
    for (const char* data_home : {static_cast<const char*>(nullptr), "relative/data"}) {
        SCOPED_TRACE(data_home ? data_home : "(unset)");
        ScopedEnv data_env("XDG_DATA_HOME", data_home ? std::optional<std::string>(data_home) : std::nullopt);
        EXPECT_EQ(CSaveDir().GetPath(), expected);
        EXPECT_TRUE(fs::is_directory(expected));
    }
}

TEST(SaveDir, TrailingSlashesOfDataHomeAreNotDoubled)
{
    test_support::TempDir data;
    const std::string with_slash = data.Path().string() + "//";
    ScopedEnv data_env("XDG_DATA_HOME", with_slash);
    EXPECT_EQ(CSaveDir().GetPath(), (data.Path() / "Kestrune/Vantrel 3").string() + "/");
}

// A folder that cannot be made keeps why and where: mkdir's error for the
// first folder of its path that failed, not the "no such file" of those
// after it, and the folder that refused to hold it (the data folder, or the
// folder above it when the data folder is missing too). The system's
// refusals are injected (tests run as a user whom no folder refuses); a name
// longer than the system allows is a real one.
TEST(SaveDir, AFolderThatCannotBeMadeKeepsTheSystemsReason)
{
    test_support::TempDir data;
    const std::string root = data.Path().string();
    struct Case {
        const char* what;
        std::string data_home;
        std::string refusing; // where the folders cannot be made, "" for nowhere
        int error;            // injected there
        int kept;
        std::string refused_in; // the folder named as the one that refused
    };
    const Case cases[] = {
        {"a data folder that takes folders", root + "/fine", "", 0, 0, ""},
        {"a read-only data folder", root + "/ro", root + "/ro", EROFS, EROFS, root + "/ro"},
        {"no right to make folders in it", root + "/denied", root + "/denied", EACCES, EACCES, root + "/denied"},
        {"a full disk", root + "/full", root + "/full", ENOSPC, ENOSPC, root + "/full"},
        {"a data folder that cannot be made itself", root + "/above/data", root + "/above", EROFS, EROFS,
         root + "/above"},
        {"a data folder's name over 255 bytes", root + "/" + std::string(300, 'n'), "", 0, ENAMETOOLONG, root},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.refusing.empty() ? root : c.refusing);
        ScopedEnv data_env("XDG_DATA_HOME", c.data_home);
        std::optional<test_support::ScopedWriteFault> fault;
        if (!c.refusing.empty())
            fault.emplace(c.refusing, c.error);
        const CSaveDir dir;
        fault.reset();
        EXPECT_EQ(dir.GetMakeError(), c.kept) << std::strerror(dir.GetMakeError());
        EXPECT_EQ(dir.GetRefusingFolder(), c.refused_in);
        EXPECT_EQ(dir.GetPath(), c.data_home + "/Kestrune/Vantrel 3/");
        std::error_code error;
        EXPECT_EQ(fs::is_directory(dir.GetPath(), error), c.kept == 0);
    }
    // Made by a second start, the folder is there and nothing is kept.
    ScopedEnv data_env("XDG_DATA_HOME", root + "/ro");
    const CSaveDir made;
    EXPECT_EQ(made.GetMakeError(), 0);
    EXPECT_EQ(made.GetRefusingFolder(), "");
}

// A file (or anything but a folder) that stands where a folder of the path
// must be is named itself, whichever folder it takes the place of: the data
// folder, one above it, "Kestrune" or "Vantrel 3"; the folder it stands in
// is the one that refused, and the error is ENOTDIR. A link to nothing is
// named with what it holds.
TEST(SaveDir, AFileWhereAFolderMustBeIsNamed)
{
    struct Case {
        const char* what;
        std::string data_home; // below the temporary folder
        std::string in_the_way;
        bool link_to_nothing;
    };
    const Case cases[] = {
        {"the data folder itself", "/data", "/data", false},
        {"a folder above the data folder", "/above/data", "/above", false},
        {"Kestrune", "/data", "/data/Kestrune", false},
        {"Vantrel 3", "/data", "/data/Kestrune/Vantrel 3", false},
        {"Kestrune, a link to nothing", "/data", "/data/Kestrune", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir temp;
        const std::string root = temp.Path().string();
        const fs::path file = root + c.in_the_way;
        fs::create_directories(file.parent_path());
        if (c.link_to_nothing)
            fs::create_symlink(root + "/nowhere", file);
        else
            std::ofstream(file) << "not a folder";
        ScopedEnv data_env("XDG_DATA_HOME", root + c.data_home);
        const CSaveDir dir;
        EXPECT_EQ(dir.GetMakeError(), ENOTDIR) << std::strerror(dir.GetMakeError());
        EXPECT_EQ(dir.GetFileInTheWay(), file.string());
        EXPECT_EQ(dir.GetLinkTarget(), c.link_to_nothing ? root + "/nowhere" : "") << "a link with what it holds";
        EXPECT_EQ(dir.GetLinkFault(), c.link_to_nothing ? platform::LinkFault::ToNothing : platform::LinkFault::None);
        EXPECT_EQ(dir.GetRefusingFolder(), file.parent_path().string());
        EXPECT_EQ(dir.GetPath(), root + c.data_home + "/Kestrune/Vantrel 3/");
        EXPECT_EQ(test_support::ReadFile(file.string()), c.link_to_nothing ? "" : "not a folder") << "left as it is";
    }
    // A folder in its place leaves nothing in the way.
    test_support::TempDir temp;
    ScopedEnv data_env("XDG_DATA_HOME", temp.Path().string());
    const CSaveDir made;
    EXPECT_EQ(made.GetMakeError(), 0);
    EXPECT_EQ(made.GetFileInTheWay(), "");
    EXPECT_EQ(made.GetLinkTarget(), "");
}

// The same for real: a data folder the player may not write to, as a player
// meets it (root writes anywhere), names that folder and "Permission
// denied"; so does a missing data folder below it, which cannot be made
// either.
TEST(SaveDir, ADataFolderThePlayerMayNotWriteToIsTheOneNamed)
{
    test_support::TempDir data;
    const fs::path closed = data.Path() / "closed";
    fs::create_directories(closed);
    test_support::HandToUnprivileged(closed);
    fs::permissions(closed, fs::perms(0555));
    for (const fs::path& data_home : {closed, closed / "missing" / "data"}) {
        SCOPED_TRACE(data_home);
        ScopedEnv data_env("XDG_DATA_HOME", data_home.string());
        const int found = test_support::RunUnprivileged([&] {
            const CSaveDir dir;
            if (dir.GetMakeError() != EACCES)
                return 1;
            return dir.GetRefusingFolder() == closed.string() ? 0 : 2;
        });
        EXPECT_EQ(found, 0) << "1: not Permission denied, 2: another folder named";
    }
    fs::permissions(closed, fs::perms::owner_all);
}

// The folder is held where the start takes its lock. One that could not be
// held (none there: its link leads to a disk not mounted) keeps nothing, and
// one that comes there later is another folder, never written: told once on
// standard error and noticed once for the menu, however many threads (the
// log's writer, the main thread) meet it at once, and each of them finds it
// replaced as soon as it finds it keeping nothing.
TEST(SaveDir, AFolderThatComesWhereNoneWasHeldIsAnotherToldOnceWhateverThreadsMeetIt)
{
    test_support::ScopedDataHome home;
    const fs::path disk = home.Path() / "disk";
    fs::create_directory_symlink(disk, home.Path() / "Kestrune");
    CSaveDir save_dir;
    save_dir.HoldTheFolderFound();
    EXPECT_TRUE(save_dir.KeepsNothing()) << "none held";
    EXPECT_FALSE(save_dir.WasReplaced());

    fs::create_directories(disk / "Vantrel 3");
    testing::internal::CaptureStderr();
    std::atomic<int> found_replaced{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i) {
        writers.emplace_back([&] {
            if (save_dir.KeepsNothing() && save_dir.WasReplaced())
                ++found_replaced;
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_EQ(found_replaced.load(), 4);
    const std::string said = "changed while the game ran";
    ASSERT_NE(told.find(said), std::string::npos) << told;
    EXPECT_EQ(told.find(said), told.rfind(said)) << "told once: " << told;
    EXPECT_TRUE(save_dir.TakeReplacedNotice());
    EXPECT_FALSE(save_dir.TakeReplacedNotice()) << "noticed once";
    EXPECT_TRUE(fs::is_empty(disk / "Vantrel 3"));
}

// From the start's lock on, the save folder's files are read, made and
// moved in the folder held then, whatever has taken its place at the path:
// the run's own settings are read, its new file and the damaged copy kept
// aside land beside them, and the folder that took the place is left as it
// was. Where none could be held, there is nothing to read and nothing is
// made, in a folder that came since either. A folder never held (one built
// for a look at it) is reached by its path.
TEST(SaveDir, TheFilesOfTheFolderHeldAreReadMadeAndMovedThereWhateverTookItsPlace)
{
    test_support::ScopedDataHome home;
    const fs::path aside = home.Path() / "aside";
    const fs::path players = home.Path() / "players";
    fs::create_directories(players);
    std::ofstream(players / "Config.xml") << "theirs";
    const std::map<std::string, std::string> theirs = test_support::FolderBytes(players);

    CSaveDir save_dir;
    const fs::path folder = save_dir.GetPath();
    std::ofstream(folder / "Config.xml") << "the run's";
    save_dir.HoldTheFolderFound();
    fs::rename(folder, aside);
    fs::rename(players, folder);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(save_dir.ReadFile("Config.xml", &bytes).state, platform::FileReadState::Readable);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "the run's");
    EXPECT_EQ(save_dir.ReadFile("Registry.xml").state, platform::FileReadState::Missing);
    EXPECT_EQ(save_dir.MakeNewFile("profile.db"), platform::NewFileResult::Written);
    EXPECT_EQ(save_dir.MakeNewFile("profile.db"), platform::NewFileResult::Exists);
    EXPECT_EQ(Rights(aside / "profile.db"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(save_dir.MoveToNewName("Config.xml", "Config.damaged.xml"), platform::NewFileResult::Written);
    EXPECT_EQ(test_support::ReadFile(aside / "Config.damaged.xml"), "the run's");
    EXPECT_EQ(test_support::FolderBytes(folder), theirs) << "the folder that took the place";

    // None there at the lock; one comes.
    save_dir.SetKeepsNothing(false);
    fs::rename(folder, players);
    save_dir.HoldTheFolderFound();
    fs::rename(players, folder);
    EXPECT_EQ(save_dir.ReadFile("Config.xml").state, platform::FileReadState::Missing);
    errno = 0;
    EXPECT_EQ(save_dir.MakeNewFile("profile.db"), platform::NewFileResult::Failed);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(save_dir.MoveToNewName("Config.xml", "Config.damaged.xml"), platform::NewFileResult::Failed);
    EXPECT_EQ(test_support::FolderBytes(folder), theirs);

    // Never held: by the path.
    save_dir.SetKeepsNothing(false);
    bytes.clear();
    EXPECT_EQ(save_dir.ReadFile("Config.xml", &bytes).state, platform::FileReadState::Readable);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "theirs");
}

} // namespace
