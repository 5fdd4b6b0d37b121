// The player's options (player, volumes, gamma, difficulty, controller,
// language, window mode and a few start-up switches), kept in Config.xml.
//
// The working copy of Config.xml lives in the save folder; until the first
// save there is none, and the copy shipped with the program (read through the
// file opener, so the package comes first) stands in for it. Every save
// writes the save folder's copy and keeps every other element and attribute
// of the document, since the program's start reads further keys from it.
//
// Users load a copy of the options, change fields and save the copy. Loads
// are served from a cache until the next successful save.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "profiles/save_failures.h"

class CSaveDir;
class CXMLFile;
class ILanguageSelector;

// The attributes of //Config/Options, each field named after its attribute.
struct GameSettings {
    int player = 0;                // index in the profile store's player list
    int snd_vol = 16;
    int mus_vol = 16;
    int gamma = 0;
    int difficulty = 0;            // index in the difficulty list
    int controller = 0;            // kind of ship controller
    bool show_hints = false;
    bool show_debug_info = false;  // read only; a save leaves the file's value
    bool use_dinput = false;       // read only
    bool first_run = true;         // no run has ended yet: the language follows the system
    bool run_menu = true;          // read only; false starts games without the menu
    bool keys = false;             // read only; debug keys and the start position on the command line
    bool windowed = false;
    int language = 0;              // index in the language list
    int keyboard_sensitivity = 6;
    int sensitivity = 10;
};

class CGameStateKeeper {
public:
    // Keeps Config.xml in the given save folder; without one, in the
    // process-wide save folder.
    explicit CGameStateKeeper(const CSaveDir* save_dir = nullptr) : _save_dir(save_dir) {}
    CGameStateKeeper(const CGameStateKeeper&) = delete;
    CGameStateKeeper& operator=(const CGameStateKeeper&) = delete;

    // Fills the record: from the cache, or else from the save folder's
    // Config.xml, or else from the shipped one. A save folder's copy that does
    // not parse or holds no options is reported and passed over, so a broken
    // file never keeps the program from starting; it is first moved aside to
    // a free name beside it (Config.damaged.xml, Config.damaged-2.xml, ...),
    // so the shipped settings that take its place never write over it. An
    // empty copy is reported as empty (once while it stays empty) and passed
    // over. False, with "Error: unable to load game settings!", when the
    // document read holds no //Config/Options; the record is then left as it
    // was.
    bool LoadGameSettings(GameSettings& settings);

    // Writes the saved fields into the document (creating the Options
    // element when it is missing) and saves it atomically into the save
    // folder. When the loaded settings came from the shipped copy and a
    // player's own copy holding settings has appeared since, only the fields
    // that differ from those loaded are written into it: the rest of it was
    // never read by this run. False, with "Error: unable to save game
    // settings!", when the file cannot be written (the failure waits in
    // SaveFailures for the player); the file on disk then keeps its old
    // contents. A damaged copy that could not be moved aside is never
    // written over. In a run whose save folder keeps nothing
    // (CSaveDir::KeepsNothing), or whose Config.xml cannot be read
    // (UnreadableError), the settings are kept for the loads of this run
    // only and nothing is written: false.
    bool SaveGameSettings(const GameSettings& settings);

    // The system's reason (an errno) why the save folder's Config.xml is
    // there but cannot be read (no right to read it, a folder in its place),
    // or 0 when it is missing or readable. Once found so, it holds for the
    // whole run: the shipped settings stand in for it, and no save writes
    // over the player's file, even once it could be read.
    int UnreadableError();

    // Loads, sets `windowed` and saves; false when either fails.
    bool StoreWindowMode(bool windowed);

    // The language list used by SetLanguage and AutoDetectLanguage (null
    // detaches it). It must outlive its use here.
    void SetLanguageSelector(ILanguageSelector* languages) { _languages = languages; }
    // Makes the language of that index current and stores the index of the
    // language in effect (language 0 when the list fell back for a bad index).
    void SetLanguage(int index);
    // SetLanguage with the language of the user's locale; language 0 when
    // the list has no language of that locale.
    void AutoDetectLanguage();

    // Path of the save folder's Config.xml.
    std::string UserConfigPath() const;

    // The settings file's name (the shipped one in the content, as the file
    // opener names it; the player's own in the save folder), and the element
    // a load reads.
    static constexpr const char* kSettingsFile = "Config.xml";
    static constexpr const char* kOptionsPath = "//Config/Options";
    // Whether the document holds what a load reads (kOptionsPath): one
    // without it yields no settings.
    static bool HoldsSettings(const CXMLFile& document);

    // Saves that failed, for the player.
    CSaveFailures& SaveFailures() { return _save_failures; }

private:
    const CSaveDir& Folder() const;
    // The document a load or save starts from; see LoadGameSettings. `own`
    // tells whether it is the save folder's copy. A damaged user copy that
    // could not be moved aside sets unkept_error to the errno of the move.
    std::unique_ptr<CXMLFile> OpenSource(bool& own, int* unkept_error = nullptr);
    // Whether the save folder's copy is missing, readable or not, its bytes
    // read into `bytes` when given; an unreadable one is logged when first
    // found and stays so for the run. It is looked at in the folder held
    // since the start's lock (CSaveDir::ReadFile): the settings of a folder
    // that took its place are never this run's.
    platform::FileReadState LookAtUserCopy(std::vector<uint8_t>* bytes = nullptr);
    // The saved fields kept for this run's loads, when nothing is written.
    void KeepForThisRun(const GameSettings& settings);

    const CSaveDir* _save_dir = nullptr;
    ILanguageSelector* _languages = nullptr;
    int _reload = 1; // 1: the next load reads the file; 0: _settings is current
    bool _empty_reported = false; // the save folder's copy was found empty and said so
    // _settings were read from the shipped copy standing in for the save
    // folder's, and no save has written a whole record there since: the
    // copies the run's users hold may still carry shipped values. While it
    // holds, a save into a player's copy that appeared since writes only
    // the fields that differ from _settings, the values last read or
    // written, and keeps holding it.
    bool _stood_in = false;
    int _unreadable_error = 0; // see UnreadableError
    GameSettings _settings;
    CSaveFailures _save_failures{"your settings"};
};

// The process-wide keeper, built on first call.
CGameStateKeeper& GetGameStateKeeper();
extern CGameStateKeeper& g_GameStateKeeper;

// The engine core's callback after a switch between window and full screen:
// stores the new window mode in the settings. False when no engine core is
// set or the settings cannot be loaded or saved.
bool OnDisplayModeSwitched();
// g_GameStateKeeper.SetLanguage / AutoDetectLanguage.
void SetLanguage(int index);
void AutoDetectLanguage();
