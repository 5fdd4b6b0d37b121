// The settings keeper: reading Config.xml with its defaults, the cache, saves
// into the save folder that keep the rest of the document, a damaged user
// copy kept aside and passed over, a player's copy that appears after the
// shipped one was read, failed loads and saves told to the player, the language chosen from the
// user's locale, and the window mode stored after a display switch.
#include "profiles/game_state_keeper.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/engine_core.h"
#include "engine/journal_sound_keeper.h"
#include "support/log_capture.h"
#include "engine/save_dir.h"
#include "engine/xml_file.h"
#include "platform/event_pump.h"
#include "platform/input_state.h"
#include "platform/recording_device.h"
#include "profiles/language_selector.h"
#include "support/sdl_test_events.h"
#include "support/test_support.h"
#include "support/write_fault.h"

namespace {

namespace fs = std::filesystem;
using test_support::ScopedEnv;

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Every field, in one line, so a mismatch shows which field differs.
std::string Describe(const GameSettings& s)
{
    std::ostringstream out;
    out << "player=" << s.player << " snd_vol=" << s.snd_vol << " mus_vol=" << s.mus_vol << " gamma=" << s.gamma
        << " difficulty=" << s.difficulty << " controller=" << s.controller << " show_hints=" << s.show_hints
        << " show_debug_info=" << s.show_debug_info << " use_dinput=" << s.use_dinput
        << " first_run=" << s.first_run << " run_menu=" << s.run_menu << " keys=" << s.keys
        << " windowed=" << s.windowed << " language=" << s.language
        << " keyboard_sensitivity=" << s.keyboard_sensitivity << " sensitivity=" << s.sensitivity;
    return out.str();
}

// A save folder and a working folder holding the shipped Config.xml (by
// default the fixture).
class SettingsPlace {
public:
    SettingsPlace() : _working(_content.Path())
    {
        WriteShipped(test_support::ReadFile(test_support::Fixture("profiles/Config.xml")));
    }

    void WriteShipped(const std::string& xml) { WriteText(ShippedPath(), xml); }
    void WriteUser(const std::string& xml) { WriteText(UserPath(), xml); }
    fs::path ShippedPath() const { return _content.Path() / "Config.xml"; }
    fs::path UserPath() const { return fs::path(_save_dir.GetPath()) / "Config.xml"; }
    std::string User() const { return test_support::ReadFile(UserPath()); }
    const CSaveDir* SaveDir() const { return &_save_dir; }

private:
    test_support::ScopedDataHome _home;
    CSaveDir _save_dir;
    test_support::TempDir _content;
    test_support::ScopedWorkingDir _working;
};

class GameStateKeeper : public testing::Test {
protected:
    GameSettings Load()
    {
        GameSettings settings;
        EXPECT_TRUE(_keeper.LoadGameSettings(settings));
        return settings;
    }
    // What a keeper that has not read anything yet loads.
    GameSettings LoadFresh()
    {
        CGameStateKeeper fresh(_place.SaveDir());
        GameSettings settings;
        EXPECT_TRUE(fresh.LoadGameSettings(settings));
        return settings;
    }

    SettingsPlace _place;
    CGameStateKeeper _keeper{_place.SaveDir()};
};

TEST_F(GameStateKeeper, ReadsTheShippedFileByTheDescriptionRulesWithDefaultsForMissingKeys)
{
    struct Case {
        const char* options;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, // the fixture: snd_vol missing, "true" is no number, "0x1" is
         "player=2 snd_vol=16 mus_vol=12 gamma=-3 difficulty=2 controller=1 show_hints=0 show_debug_info=1 "
         "use_dinput=0 first_run=1 run_menu=0 keys=1 windowed=1 language=1 keyboard_sensitivity=4 sensitivity=12"},
        {"<Options/>",
         "player=0 snd_vol=16 mus_vol=16 gamma=0 difficulty=0 controller=0 show_hints=0 show_debug_info=0 "
         "use_dinput=0 first_run=1 run_menu=1 keys=0 windowed=0 language=0 keyboard_sensitivity=6 sensitivity=10"},
        // Numbers beyond their ranges are cut to them.
        {R"(<Options player="-2147483648" snd_vol="101" mus_vol="-1" gamma="2147483647" difficulty="-5" )"
         R"(controller="2000000" language="-1" keyboard_sensitivity="1001" sensitivity="-7"/>)",
         "player=-1 snd_vol=100 mus_vol=0 gamma=100 difficulty=0 controller=1000000 show_hints=0 show_debug_info=0 "
         "use_dinput=0 first_run=1 run_menu=1 keys=0 windowed=0 language=0 keyboard_sensitivity=1000 sensitivity=0"},
    };
    for (const Case& c : cases) {
        if (c.options != nullptr)
            _place.WriteShipped(std::string("<Config>") + c.options + "</Config>");
        EXPECT_EQ(Describe(LoadFresh()), c.expected) << (c.options ? c.options : "fixture");
    }
    EXPECT_FALSE(fs::exists(_place.UserPath())) << "loading writes nothing";
}

TEST_F(GameStateKeeper, LoadsComeFromTheCacheUntilASucceedingSave)
{
    _place.WriteUser(R"(<Config><Options snd_vol="3"/></Config>)");
    GameSettings settings = Load();
    ASSERT_EQ(settings.snd_vol, 3);

    _place.WriteUser(R"(<Config><Options snd_vol="4"/></Config>)");
    EXPECT_EQ(Load().snd_vol, 3) << "the file is read once";

    settings.mus_vol = 9;
    ASSERT_TRUE(_keeper.SaveGameSettings(settings));
    const GameSettings saved = LoadFresh();
    EXPECT_EQ(saved.snd_vol, 3) << "the save wrote the record over the edited file";
    EXPECT_EQ(saved.mus_vol, 9);

    _place.WriteUser(R"(<Config><Options snd_vol="5"/></Config>)");
    EXPECT_EQ(Load().snd_vol, 5) << "after a save the next load reads the file again";
}

// A player's Config.xml that appears after the shipped one stood in for it
// (its disk mounted, or the file put there while the game runs) is not what
// the run read: every save writes into it only what the run changed, also
// the saves of a copy held since the load, which still carries the shipped
// values (the options panel saves its own at every step of a slider), and
// the run's later loads read it. A copy read at the load is written whole.
TEST_F(GameStateKeeper, APlayersCopyThatAppearsAfterTheLoadGetsOnlyWhatTheRunChanged)
{
    // Shipped values apart from the player's and from the defaults, so any
    // of them written over the player's copy shows.
    _place.WriteShipped(R"(<Config><Options player="2" snd_vol="16" mus_vol="16" gamma="-3" controller="1" )"
                        R"(difficulty="2" show_hints="1" first_run="1" language="1" windowed="0" )"
                        R"(keyboard_sensitivity="4" sensitivity="12"/></Config>)");
    const std::string own = R"(<Config><Options snd_vol="7" mus_vol="9" windowed="0" first_run="0" )"
                            R"(show_poly="1"/><Executables publisher="own.sh"/></Config>)";
    // `held` is the copy loaded at the start of the run.
    using Save = std::function<bool(CGameStateKeeper&, GameSettings& held)>;
    const Save window_mode = [](CGameStateKeeper& keeper, GameSettings&) { return keeper.StoreWindowMode(true); };
    const Save slider_steps = [](CGameStateKeeper& keeper, GameSettings& held) {
        held.snd_vol = 5;
        if (!keeper.SaveGameSettings(held))
            return false;
        held.snd_vol = 4;
        return keeper.SaveGameSettings(held);
    };
    struct Case {
        const char* name;
        bool there_at_load; // the player's copy read by the load
        Save save;
        std::function<void(GameSettings&)> change; // what the save changes in the player's values
    };
    const Case cases[] = {
        {"window mode switched", false, window_mode, [](GameSettings& s) { s.windowed = true; }},
        {"loaded settings saved as they are", false,
         [](CGameStateKeeper& keeper, GameSettings&) {
             GameSettings s;
             return keeper.LoadGameSettings(s) && keeper.SaveGameSettings(s);
         },
         [](GameSettings&) {}},
        {"music changed in the options", false,
         [](CGameStateKeeper& keeper, GameSettings&) {
             GameSettings s;
             if (!keeper.LoadGameSettings(s))
                 return false;
             s.mus_vol = 3;
             return keeper.SaveGameSettings(s);
         },
         [](GameSettings& s) { s.mus_vol = 3; }},
        {"a held copy saved at two steps of a slider", false, slider_steps, [](GameSettings& s) { s.snd_vol = 4; }},
        {"read at the load", true, window_mode, [](GameSettings& s) { s.windowed = true; }},
        {"read at the load, a held copy saved at two steps", true, slider_steps,
         [](GameSettings& s) { s.snd_vol = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(_place.UserPath());
        if (c.there_at_load)
            _place.WriteUser(own);
        CGameStateKeeper keeper(_place.SaveDir());
        GameSettings started;
        ASSERT_TRUE(keeper.LoadGameSettings(started));
        _place.WriteUser(own);
        GameSettings expected = LoadFresh();
        c.change(expected);

        ASSERT_TRUE(c.save(keeper, started));
        EXPECT_EQ(Describe(LoadFresh()), Describe(expected));
        const std::string saved = _place.User();
        EXPECT_EQ(saved.find(" gamma=\"") != std::string::npos, c.there_at_load)
            << "every saved key written only into the copy the run read:\n" << saved;
        for (const char* kept : {"show_poly=\"1\"", "<Executables publisher=\"own.sh\""})
            EXPECT_NE(saved.find(kept), std::string::npos) << kept << " in\n" << saved;
        GameSettings later;
        ASSERT_TRUE(keeper.LoadGameSettings(later));
        EXPECT_EQ(Describe(later), Describe(expected)) << "the run's later loads read the file";
    }
}

TEST_F(GameStateKeeper, FirstSaveCreatesTheUserCopyAndKeepsWhatTheKeeperDoesNotOwn)
{
    GameSettings settings = Load();
    settings.show_hints = true;
    settings.first_run = false;
    settings.difficulty = 1;
    settings.show_debug_info = false; // not saved: the file keeps its 1
    settings.run_menu = true;         // not saved either
    const std::string shipped_before = test_support::ReadFile(_place.ShippedPath());
    ASSERT_TRUE(_keeper.SaveGameSettings(settings));

    EXPECT_EQ(test_support::ReadFile(_place.ShippedPath()), shipped_before);
    const std::string saved = _place.User();
    for (const char* kept : {"show_debug_info=\"1\"", "use_dinput=\"0\"", "run_menu=\"0\"", "keys=\"5\"",
                             "auto_refresh_rate=\"0\"", "show_poly=\"1\"", "<Executables publisher=\"publish.sh\"",
                             "A shipped settings file"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept << " in\n" << saved;
    for (const char* written : {"show_hints=\"1\"", "first_run=\"0\"", "difficulty=\"1\"", "mus_vol=\"12\""})
        EXPECT_NE(saved.find(written), std::string::npos) << written << " in\n" << saved;
    // The missing key is appended after the attributes already there.
    EXPECT_GT(saved.find(" snd_vol=\"16\""), saved.find("show_poly=")) << saved;

    GameSettings expected = settings;
    expected.show_debug_info = true;
    expected.run_menu = false;
    EXPECT_EQ(Describe(LoadFresh()), Describe(expected));
}

TEST_F(GameStateKeeper, DamagedUserCopyIsKeptAsideBeforeTheShippedSettingsReplaceIt)
{
    struct Case {
        const char* text;
        const char* kept_as; // earlier copies are never written over
    };
    const Case cases[] = {
        {"<Config><Options player=\"1\"", "Config.damaged.xml"},
        {"<Config/>", "Config.damaged-2.xml"},
        {"<Other><Options player=\"1\"/></Other>", "Config.damaged-3.xml"},
    };
    const fs::path folder = _place.UserPath().parent_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "user copy: '" << c.text << "'");
        _place.WriteUser(c.text);
        CGameStateKeeper keeper(_place.SaveDir());
        CScopedLogCapture log;
        GameSettings settings;
        ASSERT_TRUE(keeper.LoadGameSettings(settings));
        EXPECT_EQ(settings.player, 2) << "the shipped file's value";
        const fs::path kept = folder / c.kept_as;
        EXPECT_TRUE(log.Contains("Error: the settings file '" + _place.UserPath().string() + "' is damaged; it is kept as '" +
                                 kept.string() + "' and the shipped settings are used."));
        EXPECT_EQ(test_support::ReadFile(kept), c.text);
        EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

        settings.player = 4;
        ASSERT_TRUE(keeper.SaveGameSettings(settings));
        EXPECT_EQ(LoadFresh().player, 4);
        EXPECT_NE(_place.User().find("<Executables"), std::string::npos) << "rebuilt from the shipped document";
        EXPECT_EQ(test_support::ReadFile(kept), c.text);
    }
    EXPECT_EQ(test_support::ReadFile(folder / "Config.damaged.xml"), cases[0].text);
}

TEST_F(GameStateKeeper, EmptyUserCopyIsReportedAsEmptyAndReplaced)
{
    _place.WriteUser("");
    CScopedLogCapture log;
    GameSettings settings = Load();
    EXPECT_EQ(settings.player, 2);
    EXPECT_TRUE(log.Contains("Error: the settings file '" + _place.UserPath().string() +
                             "' is empty; the shipped settings are used."));
    EXPECT_FALSE(log.Contains("can't find file"));
    EXPECT_FALSE(fs::exists(_place.UserPath().parent_path() / "Config.damaged.xml")) << "nothing in it to keep";
    settings.player = 4;
    ASSERT_TRUE(_keeper.SaveGameSettings(settings));
    EXPECT_EQ(log.Entries().size(), 1u) << "the save that reads it again says it once more";
    EXPECT_EQ(LoadFresh().player, 4);

    // Emptied again after the save: told again.
    _place.WriteUser("");
    log.Clear();
    settings.player = 5;
    ASSERT_TRUE(_keeper.SaveGameSettings(settings));
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("' is empty; the shipped settings are used."));
}

TEST_F(GameStateKeeper, ADamagedCopyWithNoFreeNameBesideItIsNeverWrittenOver)
{
    const fs::path folder = _place.UserPath().parent_path();
    WriteText(folder / "Config.damaged.xml", "kept 1");
    for (int n = 2; n <= 100; ++n)
        WriteText(folder / ("Config.damaged-" + std::to_string(n) + ".xml"), "kept " + std::to_string(n));
    _place.WriteUser("<Config><Options");
    CScopedLogCapture log;
    GameSettings settings = Load();
    EXPECT_EQ(settings.player, 2);
    EXPECT_TRUE(log.Contains("is damaged and cannot be kept aside (File exists); the shipped settings are used, "
                             "and the file is not written over."));
    settings.player = 4;
    EXPECT_FALSE(_keeper.SaveGameSettings(settings));
    EXPECT_EQ(_place.User(), "<Config><Options");
    EXPECT_EQ(test_support::ReadFile(folder / "Config.damaged-100.xml"), "kept 100");
    const std::vector<SaveFailure> failures = _keeper.SaveFailures().Take();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].reason, "the damaged file there cannot be kept aside (File exists)");

    // Room made beside it: the next save keeps it and writes.
    fs::remove(folder / "Config.damaged-7.xml");
    ASSERT_TRUE(_keeper.SaveGameSettings(settings));
    EXPECT_EQ(test_support::ReadFile(folder / "Config.damaged-7.xml"), "<Config><Options");
    EXPECT_EQ(LoadFresh().player, 4);
}

TEST_F(GameStateKeeper, MissingOptionsFailTheLoadAndTheSaveCreatesThem)
{
    _place.WriteShipped("<Config><Executables publisher=\"x\"/></Config>");
    CScopedLogCapture log;
    GameSettings settings;
    settings.player = 7;
    EXPECT_FALSE(_keeper.LoadGameSettings(settings));
    EXPECT_EQ(settings.player, 7) << "the record is left as it was";
    EXPECT_TRUE(log.Contains("Error: unable to load game settings!"));

    ASSERT_TRUE(_keeper.SaveGameSettings(settings));
    EXPECT_EQ(LoadFresh().player, 7);
    EXPECT_NE(_place.User().find("publisher=\"x\""), std::string::npos);

    // A document whose root is not Config gets a new one.
    fs::remove(_place.UserPath());
    _place.WriteShipped("<Settings/>");
    ASSERT_TRUE(_keeper.SaveGameSettings(settings));
    EXPECT_EQ(LoadFresh().player, 7);
}

TEST_F(GameStateKeeper, FailedSaveIsReportedAndLeavesFileAndCacheAlone)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<test_support::ScopedWriteFault>(const fs::path& user_copy)> spoil;
        std::string reason;
        SaveFault fault;
        std::string way_on; // what the row ends with
        // A file never to be written in the run is told by the notice the
        // start tells one with.
        bool own_notice = false;
        // What the run's next load gives: the change is kept for the run
        // only where the file was never to be written.
        int cached_gamma = -3;
    };
    using test_support::ScopedWriteFault;
    const Case cases[] = {
        // A folder where the file should be cannot be read, so nothing is
        // written in its place.
        {"a folder in the way",
         [](const fs::path& user_copy) {
             fs::create_directory(user_copy);
             return nullptr;
         },
         "it cannot be read (Is a directory)", SaveFault::Other,
         ". To keep the next saves, move or rename that folder, then start the game again.", true, 5},
        {"a full disk",
         [](const fs::path& user_copy) {
             return std::make_unique<ScopedWriteFault>(user_copy.parent_path().string(), ENOSPC);
         },
         "No space left on device", SaveFault::DiskFull, ". To keep the next saves, free some disk space."},
        {"a read-only folder",
         [](const fs::path& user_copy) {
             return std::make_unique<ScopedWriteFault>(user_copy.parent_path().string(), EROFS);
         },
         "Read-only file system", SaveFault::ReadOnly,
         ". To keep the next saves, make the save folder and this file writable."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsPlace place;
        CGameStateKeeper keeper(place.SaveDir());
        GameSettings settings;
        ASSERT_TRUE(keeper.LoadGameSettings(settings));
        const auto fault = c.spoil(place.UserPath());
        CScopedLogCapture log;
        testing::internal::CaptureStderr();
        settings.gamma = 5;
        EXPECT_FALSE(keeper.SaveGameSettings(settings));
        const std::string shown = testing::internal::GetCapturedStderr();
        const std::string line = "Error: your settings could not be saved in '" + place.UserPath().string() +
                                 "': " + c.reason + c.way_on;
        EXPECT_TRUE(log.Contains("Error: unable to save game settings!"));
        EXPECT_TRUE(log.Contains(line));
        EXPECT_EQ(shown, line + "\n");
        std::vector<SaveFailure> failures = keeper.SaveFailures().Take();
        if (const std::optional<SaveFailure> unreadable = keeper.SaveFailures().TakeStartWarning())
            failures.push_back(*unreadable);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].fault, c.fault);
        EXPECT_EQ(keeper.SaveFailures().WasToldAtStart(), c.own_notice);
        EXPECT_FALSE(keeper.SaveFailures().HasPending()) << "taken";
        GameSettings cached;
        ASSERT_TRUE(keeper.LoadGameSettings(cached));
        EXPECT_EQ(cached.gamma, c.cached_gamma) << "the cache stays current";
        EXPECT_FALSE(fs::is_regular_file(place.UserPath()));
    }
}

// A settings file that could not be read when the run looked at it holds
// the player's own settings: the run keeps to the shipped ones and writes
// nothing there even once the place is free, as the start told the player.
TEST_F(GameStateKeeper, ASettingsFileFoundUnreadableIsNotWrittenForTheRestOfTheRun)
{
    fs::create_directory(_place.UserPath());
    EXPECT_EQ(_keeper.UnreadableError(), EISDIR);
    GameSettings settings = Load();
    EXPECT_EQ(settings.player, 2) << "the shipped file's value";

    fs::remove(_place.UserPath());
    settings.mus_vol = 3;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(_keeper.SaveGameSettings(settings));
    EXPECT_FALSE(_keeper.StoreWindowMode(false));
    EXPECT_FALSE(fs::exists(_place.UserPath()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: your settings could not be saved in '" +
                                                          _place.UserPath().string() +
                                                          "': it cannot be read (Is a directory). To keep the "
                                                          "next saves, move or rename that folder, then start the "
                                                          "game again.\n")
        << "told once";
    EXPECT_EQ(_keeper.UnreadableError(), EISDIR);
    const GameSettings in_the_run = Load();
    EXPECT_EQ(in_the_run.mus_vol, 3) << "kept for the run";
    EXPECT_FALSE(in_the_run.windowed);
}

// A language list of English (id 9) and Russian (id 25) that notes what it
// selects and, like the language keeper, falls back to language 0 for an
// index it lacks.
class TwoLanguages : public ILanguageSelector {
public:
    int FindLanguage(int primary_id) override
    {
        return primary_id == 9 ? 0 : primary_id == 25 ? 1 : -1;
    }
    int SelectLanguage(unsigned index) override
    {
        selected.push_back(index);
        return index < 2 ? int(index) : 0;
    }
    std::vector<unsigned> selected;
};

TEST_F(GameStateKeeper, FirstRunLanguageFollowsTheUsersLocale)
{
    struct Case {
        std::optional<std::string> lc_all, lc_messages, lang, language;
        unsigned expected;
    };
    const Case cases[] = {
        {{}, {}, "ru_RU.UTF-8", {}, 1},
        {{}, {}, "en_GB.UTF-8", {}, 0},
        {{}, {}, "de_DE.UTF-8", {}, 0},  // not in the list: language 0
        {{}, {}, {}, {}, 0},              // nothing set
        {"ru_RU", {}, "en_US", {}, 1},     // LC_ALL comes first
        {"", "ru_UA", "en_US", {}, 1},    // an empty LC_ALL counts as unset
        {{}, {}, "en_US.UTF-8", "ru:en", 1}, // the priority list wins...
        {{}, {}, "C", "ru", 0},            // ...but not over the plain C locale
        {{}, {}, "RU", {}, 1},
    };
    const std::string numeric_before = std::setlocale(LC_NUMERIC, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "LC_ALL=" << c.lc_all.value_or("-") << " LC_MESSAGES="
                                        << c.lc_messages.value_or("-") << " LANG=" << c.lang.value_or("-")
                                        << " LANGUAGE=" << c.language.value_or("-"));
        ScopedEnv lc_all("LC_ALL", c.lc_all), lc_messages("LC_MESSAGES", c.lc_messages), lang("LANG", c.lang),
            language("LANGUAGE", c.language);
        fs::remove(_place.UserPath());
        TwoLanguages languages;
        CGameStateKeeper keeper(_place.SaveDir());
        keeper.SetLanguageSelector(&languages);
        keeper.AutoDetectLanguage();
        EXPECT_EQ(languages.selected, std::vector<unsigned>{c.expected});
        EXPECT_EQ(LoadFresh().language, int(c.expected)) << "the index is stored";
    }
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), numeric_before);
}

TEST_F(GameStateKeeper, SetLanguageStoresTheLanguageInEffect)
{
    TwoLanguages languages;
    _keeper.SetLanguageSelector(&languages);
    struct Case {
        int asked;
        int stored;
    };
    // An index the list lacks (a Config.xml written for more languages) is
    // stored as the language the list fell back to: the one on screen.
    for (const Case& c : {Case{1, 1}, Case{7, 0}, Case{2, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.asked);
        _keeper.SetLanguage(c.asked);
        EXPECT_EQ(languages.selected.back(), unsigned(c.asked));
        EXPECT_EQ(LoadFresh().language, c.stored);
    }

    // Without options to load, the language is still selected but nothing is saved.
    fs::remove(_place.UserPath());
    _place.WriteShipped("<Config/>");
    CGameStateKeeper keeper(_place.SaveDir());
    keeper.SetLanguageSelector(&languages);
    keeper.SetLanguage(1);
    EXPECT_EQ(languages.selected.back(), 1u);
    EXPECT_FALSE(fs::exists(_place.UserPath()));
}

TEST(ShippedSettings, FreshInstallationStartsWithTheDefaultsAndTheStartupKeys)
{
    test_support::ScopedDataHome home;
    const CSaveDir save_dir;
    test_support::ScopedWorkingDir working(test_support::ShippedData(""));
    CGameStateKeeper keeper(&save_dir);
    GameSettings settings;
    ASSERT_TRUE(keeper.LoadGameSettings(settings));
    // The program opens on its menu.
    EXPECT_EQ(Describe(settings),
              "player=0 snd_vol=16 mus_vol=16 gamma=0 difficulty=0 controller=0 show_hints=0 show_debug_info=0 "
              "use_dinput=0 first_run=1 run_menu=1 keys=0 windowed=0 language=0 keyboard_sensitivity=6 sensitivity=10");

    const CXMLFile config("Config.xml");
    const CXMLNode options = config.SelectNode("//Config/Options");
    EXPECT_EQ(options.GetAttribute("auto_refresh_rate"), "1");
    EXPECT_EQ(options.GetAttribute("show_poly"), "0");
    EXPECT_TRUE(config.SelectNode("//Config/Executables").IsValid());
    EXPECT_EQ(config.SelectNode("//Config/Executables").GetAttribute("publisher", "none"), "");
}

// Makes sure a folder exists for its lifetime, removing again what it made.
// The process-wide save folder is fixed at its first use, which may have been
// inside an earlier test's temporary data folder that is gone by now.
class ScopedFolder {
public:
    explicit ScopedFolder(const fs::path& path)
    {
        for (fs::path at = path; !at.empty() && !fs::exists(at); at = at.parent_path())
            _made = at;
        fs::create_directories(path);
    }
    ~ScopedFolder()
    {
        std::error_code ignored;
        if (!_made.empty())
            fs::remove_all(_made, ignored);
    }

private:
    fs::path _made;
};

// The program's own keeper stores the window mode after each switch the
// engine core makes.
TEST(GameStateKeeperProgram, DisplaySwitchStoresTheWindowMode)
{
    test_support::ScopedSdl sdl(SDL_INIT_VIDEO);
    ASSERT_TRUE(sdl.Ok());
    test_support::TempDir content;
    test_support::ScopedWorkingDir working(content.Path());
    WriteText(content.Path() / "Config.xml", test_support::ReadFile(test_support::Fixture("profiles/Config.xml")));
    const ScopedFolder save_folder(CSaveDir::Instance().GetPath());
    const fs::path user_copy = fs::path(CSaveDir::Instance().GetPath()) / "Config.xml";
    fs::remove(user_copy);

    platform::CEventPump pump;
    platform::CInputState state;
    pump.AddListener(&state);
    Journal journal;
    CEngineCore::Services services;
    services.make_render_system = [] { return std::make_unique<platform::CRecordingRenderSystem>(); };
    services.sound_keeper = std::make_unique<JournalSoundKeeper>(journal);
    services.input_state = &state;
    services.event_pump = &pump;
    {
        CEngineCore core(std::move(services));
        IEngineCore* previous = g_EngineCore;
        g_EngineCore = &core;
        ASSERT_TRUE(core.Init(true));
        core.SetCallback(IEngineCore::CCB_MODE_CHANGED, OnDisplayModeSwitched);

        for (const char* expected : {"windowed=\"0\"", "windowed=\"1\"", "windowed=\"0\""}) {
            ASSERT_TRUE(core.ToggleFullscreen());
            EXPECT_NE(test_support::ReadFile(user_copy).find(expected), std::string::npos) << expected;
        }
        g_EngineCore = previous;
    }
    pump.RemoveListener(&state);
    fs::remove(user_copy);
}

} // namespace

namespace {

// A save folder whose path holds a backslash and a capital letter, beside a
// folder that the content names' rule would take for it (the backslash a
// separator, the case ignored) and which holds settings of its own: the
// settings are written into and read back from the save folder itself, and
// the other folder is left as it was.
TEST(SavedSettings, ASaveFolderIsNamedByItsPathAsTheFileSystemHasIt)
{
    test_support::TempDir temp;
    test_support::ScopedWorkingDir working(test_support::ShippedData(""));
    const fs::path other = temp.Path() / "a" / "b" / "share" / "Kestrune" / "Vantrel 3";
    fs::create_directories(other);
    const std::string others = "<?xml version=\"1.0\"?>\n<Config><Options snd_vol=\"3\"/></Config>\n";
    WriteText(other / "Config.xml", others);
    const ScopedEnv data_home("XDG_DATA_HOME", (temp.Path() / "a\\B" / "share").string());
    const CSaveDir save_dir;
    ASSERT_EQ(save_dir.GetPath(), (temp.Path() / "a\\B/share/Kestrune/Vantrel 3").string() + "/");

    CGameStateKeeper keeper(&save_dir);
    GameSettings settings;
    ASSERT_TRUE(keeper.LoadGameSettings(settings));
    EXPECT_EQ(settings.snd_vol, 16) << "the shipped settings, not the other folder's";
    settings.snd_vol = 7;
    ASSERT_TRUE(keeper.SaveGameSettings(settings));
    settings.mus_vol = 9;
    ASSERT_TRUE(keeper.SaveGameSettings(settings));

    const fs::path written = fs::path(save_dir.GetPath()) / "Config.xml";
    ASSERT_TRUE(fs::exists(written));
    const std::string text = test_support::ReadFile(written);
    EXPECT_NE(text.find("snd_vol=\"7\""), std::string::npos) << text;
    EXPECT_NE(text.find("mus_vol=\"9\""), std::string::npos) << text;
    EXPECT_EQ(test_support::ReadFile(other / "Config.xml"), others);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(other))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Config.xml"});
    for (const auto& entry : fs::directory_iterator(save_dir.GetPath()))
        EXPECT_EQ(entry.path().filename().string(), "Config.xml") << "no damaged copy, no temporary file";

    CGameStateKeeper next_start(&save_dir);
    GameSettings read;
    ASSERT_TRUE(next_start.LoadGameSettings(read));
    EXPECT_EQ(read.snd_vol, 7);
    EXPECT_EQ(read.mus_vol, 9);
}

} // namespace
