// The per-user value store: values written and read back through its file,
// only changed values written, the rest of the file kept, a failed write,
// a folder in the file's place left alone.
#include "profiles/registry_values.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "support/log_capture.h"
#include "engine/save_dir.h"
#include "support/test_support.h"
#include "support/write_fault.h"

namespace {

namespace fs = std::filesystem;

// A store file with the key "Game" (a REG_SZ value among its values, b as
// given) and another key beside it.
std::string GameKey(const std::string& b)
{
    return R"(<Registry>
  <Key path="SOFTWARE\Kestrune Studio\Game">
    <Value name="a" type="REG_DWORD" data="1"/>
    <Value name="text" type="REG_SZ" data="5"/>
    <Value name="b" type="REG_DWORD" data=")" + b + R"("/>
  </Key>
  <Key path="SOFTWARE\Kestrune Studio\Other"><Value name="a" type="REG_DWORD" data="100"/></Key>
</Registry>)";
}

class RegistryValues : public testing::Test {
protected:
    fs::path StorePath() const { return fs::path(_save_dir.GetPath()) / "Registry.xml"; }
    std::string Stored() const { return test_support::ReadFile(StorePath()); }
    void WriteStore(const std::string& xml) const { std::ofstream(StorePath()) << xml; }

    test_support::ScopedDataHome _home;
    CSaveDir _save_dir;
};

TEST_F(RegistryValues, MissingKeyIsCreatedBySaveAndReadBackExactly)
{
    const std::string sub_key = "Odd \"sub\" key's ] name";
    CRegistryValues values(&_save_dir);
    EXPECT_FALSE(values.Load(sub_key));
    EXPECT_TRUE(values.GetEntries().empty());

    values.SetInt("count", -7);
    values.SetBool("flag", true);
    values.SetFloat("half", 0.5f);
    values.SetFloat("negative", -1.5f);
    values.SetInt("Count", 3); // names compare exactly
    ASSERT_TRUE(values.Save());
    EXPECT_NE(Stored().find(R"(data="1056964608")"), std::string::npos) << "a float is kept as its 32 bits\n"
                                                                         << Stored();

    CRegistryValues read(&_save_dir);
    ASSERT_TRUE(read.Load(sub_key));
    EXPECT_EQ(read.GetInt("count", 0), -7);
    EXPECT_EQ(read.GetInt("Count", 0), 3);
    EXPECT_TRUE(read.GetBool("flag", false));
    EXPECT_EQ(read.GetFloat("half", 1.0f), 0.5f);
    EXPECT_EQ(read.GetFloat("negative", 1.0f), -1.5f);
    EXPECT_EQ(read.GetInt("missing", 42), 42);
    int out = 9;
    EXPECT_FALSE(read.TryGetInt("missing", &out));
    EXPECT_EQ(out, 9);
    EXPECT_TRUE(read.TryGetInt("count", &out));
    EXPECT_EQ(out, -7);
    for (const CRegistryValues::Entry& entry : read.GetEntries())
        EXPECT_FALSE(entry.dirty) << entry.name << " is clean after a load";

    CRegistryValues other_key(&_save_dir);
    EXPECT_FALSE(other_key.Load("")) << "only the sub-key's values were written";
}

TEST_F(RegistryValues, OnlyChangedValuesAreWrittenAndTheRestOfTheFileIsKept)
{
    WriteStore(GameKey("2"));
    CRegistryValues values(&_save_dir);
    ASSERT_TRUE(values.Load("Game"));
    EXPECT_EQ(values.GetEntries().size(), 2u) << "the REG_SZ value is not loaded";
    EXPECT_EQ(values.GetInt("text", -1), -1);

    // Setting what is held changes nothing: no file is written, not even a removed one.
    fs::remove(StorePath());
    values.SetInt("a", 1);
    values.SetFloat("b", values.GetFloat("b", 0.0f));
    EXPECT_TRUE(values.Save());
    EXPECT_FALSE(fs::exists(StorePath()));

    WriteStore(GameKey("77"));
    values.SetInt("a", 10);
    ASSERT_TRUE(values.Save());
    const std::string stored = Stored();
    EXPECT_NE(stored.find(R"(<Value name="a" type="REG_DWORD" data="10" />)"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"(data="77")"), std::string::npos) << "b was clean and is not written\n" << stored;
    EXPECT_NE(stored.find(R"(name="text" type="REG_SZ")"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"(data="100")"), std::string::npos) << "the other key is kept\n" << stored;
    EXPECT_EQ(stored.find(R"(data="1")"), std::string::npos) << "a is changed in place, not added twice\n" << stored;
}

// A store that does not read as one is the player's file all the same: a
// save keeps it aside, earlier copies kept too, before its own takes the
// place. An empty one holds nothing to keep.
TEST_F(RegistryValues, ADamagedStoreIsKeptAsideBeforeASaveReplacesIt)
{
    struct Case {
        const char* text;
        const char* kept_as; // "" for nothing kept
    };
    const Case cases[] = {
        {"<Registry><Key path=", "Registry.damaged.xml"},
        {"<Other/>", "Registry.damaged-2.xml"},
        {"", ""},
    };
    const fs::path folder = StorePath().parent_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "store: '" << c.text << "'");
        WriteStore(c.text);
        CRegistryValues values(&_save_dir);
        EXPECT_FALSE(values.Load(""));
        values.SetInt("a", 4);
        CScopedLogCapture log;
        ASSERT_TRUE(values.Save());
        if (*c.kept_as != '\0') {
            EXPECT_EQ(test_support::ReadFile(folder / c.kept_as), c.text);
            EXPECT_TRUE(log.Contains("Error: the value store '" + StorePath().string() + "' is damaged; it is kept as '" +
                                     (folder / c.kept_as).string() + "'."));
        }
        CRegistryValues read(&_save_dir);
        ASSERT_TRUE(read.Load(""));
        EXPECT_EQ(read.GetInt("a", 0), 4);
    }
    EXPECT_EQ(test_support::FolderTree(folder).size(), 3u) << "the store and the two damaged copies";
}

TEST_F(RegistryValues, FailedWriteIsReported)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<test_support::ScopedWriteFault>()> spoil;
        std::string logged;
    };
    const Case cases[] = {
        // Nothing is written in a folder's place: it is not the store's.
        {"a folder in the way",
         [&] {
             fs::create_directory(StorePath());
             return nullptr;
         },
         "Error: the value store '" + StorePath().string() + "' cannot be read (Is a directory); it is not "
                                                             "written over."},
        {"a full disk",
         [&] { return std::make_unique<test_support::ScopedWriteFault>(_save_dir.GetPath(), ENOSPC); },
         "unable to write the value store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRegistryValues values(&_save_dir);
        values.SetInt("a", 1);
        std::unique_ptr<test_support::ScopedWriteFault> fault = c.spoil();
        CScopedLogCapture log;
        EXPECT_FALSE(values.Save());
        EXPECT_TRUE(log.Contains(c.logged));

        // The change stays dirty, so a later save writes it.
        fault.reset();
        fs::remove(StorePath());
        ASSERT_TRUE(values.Save());
        CRegistryValues read(&_save_dir);
        ASSERT_TRUE(read.Load(""));
        EXPECT_EQ(read.GetInt("a", 0), 1);
        fs::remove(StorePath());
    }
}

} // namespace
