// Settings keeper over Config.xml; see game_state_keeper.h. Leans on the XML
// wrapper, the save folder, the log and the platform's locale lookup.
#include "profiles/game_state_keeper.h"

#include <cerrno>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/engine_core.h"
#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "engine/xml_file.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"
#include "platform/system_facts.h"
#include "platform/user_locale.h"
#include "profiles/damaged_copy.h"
#include "profiles/language_selector.h"

namespace {

using Field = std::variant<int GameSettings::*, bool GameSettings::*>;

struct Key {
    const char* name;
    Field field;
    bool saved;
    int min = 0; // range of an integer key
    int max = 0;
};

// Ranges of the integer keys. Indices (player, difficulty, controller,
// language) are checked against their lists where they are used; these
// ranges only keep them far from the ends of the int range.
constexpr int kMaxIndex = 1000000;
constexpr int kMaxVolume = 100;  // the sound library's volume scale
constexpr int kMaxGamma = 100;   // the ramp is saturated long before this
constexpr int kMaxSensitivity = 1000;

// Every key of the Options element. The saved ones come first, in the order
// in which a save appends those missing from the file. Integers are read as
// the description files write them (decimal, or hexadecimal with "0x");
// booleans are integers, non-zero being true. Defaults are those of a
// default-built GameSettings.
const Key kKeys[] = {
    {"player", &GameSettings::player, true, -1, kMaxIndex},
    {"snd_vol", &GameSettings::snd_vol, true, 0, kMaxVolume},
    {"mus_vol", &GameSettings::mus_vol, true, 0, kMaxVolume},
    {"gamma", &GameSettings::gamma, true, -kMaxGamma, kMaxGamma},
    {"controller", &GameSettings::controller, true, 0, kMaxIndex},
    {"difficulty", &GameSettings::difficulty, true, 0, kMaxIndex},
    {"show_hints", &GameSettings::show_hints, true},
    {"first_run", &GameSettings::first_run, true},
    {"language", &GameSettings::language, true, 0, kMaxIndex},
    {"windowed", &GameSettings::windowed, true},
    {"keyboard_sensitivity", &GameSettings::keyboard_sensitivity, true, 0, kMaxSensitivity},
    {"sensitivity", &GameSettings::sensitivity, true, 0, kMaxSensitivity},
    {"show_debug_info", &GameSettings::show_debug_info, false},
    {"use_dinput", &GameSettings::use_dinput, false},
    {"run_menu", &GameSettings::run_menu, false},
    {"keys", &GameSettings::keys, false},
};

GameSettings ReadOptions(const CXMLNode& options)
{
    const GameSettings defaults;
    GameSettings read;
    for (const Key& key : kKeys) {
        if (const auto* field = std::get_if<int GameSettings::*>(&key.field))
            read.*(*field) = options.GetAttributeInt(key.name, defaults.*(*field), key.min, key.max);
        else
            read.*std::get<bool GameSettings::*>(key.field) =
                options.GetAttributeBool(key.name, defaults.*std::get<bool GameSettings::*>(key.field));
    }
    return read;
}

// The saved fields of `settings` into the element; with `read`, only those
// that differ from it, so every other value of the element stays.
void WriteOptions(CXMLNode& options, const GameSettings& settings, const GameSettings* read = nullptr)
{
    for (const Key& key : kKeys) {
        if (!key.saved)
            continue;
        std::visit(
            [&](auto field) {
                if (read && read->*field == settings.*field)
                    return;
                if constexpr (std::is_same_v<decltype(field), bool GameSettings::*>)
                    options.SetAttributeBool(key.name, settings.*field);
                else
                    options.SetAttributeInt(key.name, settings.*field);
            },
            key.field);
    }
}

// The saved fields of `from` into `kept`, as a save and the load after it
// would change them.
void KeepSavedFields(GameSettings& kept, const GameSettings& from)
{
    for (const Key& key : kKeys) {
        if (key.saved)
            std::visit([&](auto field) { kept.*field = from.*field; }, key.field);
    }
}

// The Options element of the document, created (with a Config root when the
// document has none) when it is missing.
CXMLNode OptionsOf(std::unique_ptr<CXMLFile>& document)
{
    if (CXMLNode options = document->SelectNode(CGameStateKeeper::kOptionsPath); options.IsValid())
        return options;
    CXMLNode config = document->SelectNode("/Config");
    if (!config.IsValid()) {
        document = std::make_unique<CXMLFile>();
        document->CreateRoot("Config");
        config = document->SelectNode("/Config");
    }
    CXMLNode options = document->CreateElement("Options");
    config.AppendChild(options);
    return options;
}

// Every refused save leaves this row in the log for whoever reads it. The
// player hears why on standard error once: from the save failures, or, in a
// run that keeps nothing, from the start or the folder's replacement; a row
// of its own there at every save would only repeat it.
void LogSettingsNotSaved()
{
    GetLog().PrintToldOnStandardError(LOG_ERROR, "Error: unable to save game settings!");
}

} // namespace

bool CGameStateKeeper::HoldsSettings(const CXMLFile& document)
{
    return document.SelectNode(kOptionsPath).IsValid();
}

const CSaveDir& CGameStateKeeper::Folder() const
{
    return _save_dir ? *_save_dir : CSaveDir::Instance();
}

std::string CGameStateKeeper::UserConfigPath() const
{
    return Folder().GetPath() + kSettingsFile;
}

std::unique_ptr<CXMLFile> CGameStateKeeper::OpenSource(bool& own, int* unkept_error)
{
    auto document = std::make_unique<CXMLFile>();
    const std::string user_path = UserConfigPath();
    const bool was_empty = std::exchange(_empty_reported, false);
    own = false;
    // A damaged copy is kept aside in the folder it was read from.
    const auto move_in_folder = [this](const std::string& name, const std::string& new_name) {
        return Folder().MoveToNewName(name, new_name);
    };
    std::vector<uint8_t> bytes;
    if (LookAtUserCopy(&bytes) != platform::FileReadState::Readable) {
        document->Load(kSettingsFile);
        return document;
    }
    if (bytes.empty()) {
        // Nothing in it to keep. Told once while it stays empty: the save
        // that follows the load reads it again.
        _empty_reported = true;
        if (!was_empty)
            GetLog().Print(LOG_ERROR, "Error: the settings file %s is empty; the shipped settings are used.",
                           platform::QuotedName(user_path).c_str());
    } else if (document->TryLoadSaved(user_path, std::move(bytes)) && HoldsSettings(*document)) {
        own = true;
        return document;
    } else if (Folder().KeepsNothing()) {
        GetLog().Print(LOG_ERROR, "Error: the settings file %s is damaged; the shipped settings are used, and "
                       "nothing is written into the save folder in this run.", platform::QuotedName(user_path).c_str());
    } else if (const std::string aside = KeepDamagedAside(kSettingsFile, move_in_folder); !aside.empty()) {
        GetLog().Print(LOG_ERROR, "Error: the settings file %s is damaged; it is kept as %s and the shipped "
                       "settings are used.", platform::QuotedName(user_path).c_str(),
                       platform::QuotedName(Folder().GetPath() + aside).c_str());
    } else {
        const int error = errno;
        GetLog().Print(LOG_ERROR, "Error: the settings file %s is damaged and cannot be kept aside (%s); the "
                       "shipped settings are used, and the file is not written over.",
                       platform::QuotedName(user_path).c_str(),
                       platform::ErrorText(error).c_str());
        if (unkept_error)
            *unkept_error = error;
    }
    document = std::make_unique<CXMLFile>();
    document->Load(kSettingsFile);
    return document;
}

platform::FileReadState CGameStateKeeper::LookAtUserCopy(std::vector<uint8_t>* bytes)
{
    if (_unreadable_error != 0)
        return platform::FileReadState::Unreadable;
    const std::string path = UserConfigPath();
    const platform::FileReadCheck check = Folder().ReadFile(kSettingsFile, bytes);
    // Refused by a folder on the way that may not be searched, the file is
    // not known to be unreadable: it is looked at again once that folder
    // may be searched.
    if (check.state == platform::FileReadState::Unreadable && check.error == EACCES &&
        !Folder().UnsearchableFolder().empty())
        return check.state;
    if (check.state == platform::FileReadState::Unreadable) {
        _unreadable_error = check.error;
        GetLog().Print(LOG_ERROR, "Error: the settings file %s %s; the shipped settings are used, and the file is "
                       "not written over in this run.", platform::QuotedName(path).c_str(),
                       UnreadableFileWords(check.error).c_str());
    }
    return check.state;
}

int CGameStateKeeper::UnreadableError()
{
    // A folder that keeps nothing is not looked into: the start told that.
    if (!Folder().KeepsNothing())
        LookAtUserCopy();
    return _unreadable_error;
}

void CGameStateKeeper::KeepForThisRun(const GameSettings& settings)
{
    // The fields a save leaves are those read before.
    if (GameSettings read; _reload != 0)
        LoadGameSettings(read);
    KeepSavedFields(_settings, settings);
    _reload = 0;
}

bool CGameStateKeeper::LoadGameSettings(GameSettings& settings)
{
    if (_reload == 0) {
        settings = _settings;
        return true;
    }
    bool own = false;
    const std::unique_ptr<CXMLFile> document = OpenSource(own);
    const CXMLNode options = document->SelectNode(kOptionsPath);
    if (!options.IsValid()) {
        GetLog().Print(LOG_ERROR, "Error: unable to load game settings!");
        return false;
    }
    _settings = ReadOptions(options);
    _reload = 0;
    _stood_in = !own;
    settings = _settings;
    return true;
}

bool CGameStateKeeper::SaveGameSettings(const GameSettings& settings)
{
    const std::string path = UserConfigPath();
    // The player was told at start that this run's settings are lost at its
    // end: they hold until then. In a folder that keeps nothing the file is
    // not looked at (one there now is the player's own); one that cannot be
    // read holds the player's own, unread. The shipped settings that stood
    // in for either must not replace it.
    const bool keeps_nothing = Folder().KeepsNothing();
    // A folder on the way that may not be searched hides the file and the
    // folder alike: told as that folder's, and saved again once it may be.
    if (const std::optional<SaveFailure> unreachable =
            keeps_nothing ? std::nullopt : UnreachableFolderFailure(Folder(), path)) {
        KeepForThisRun(settings);
        _save_failures.Report(*unreachable);
        return false;
    }
    if (keeps_nothing || LookAtUserCopy() == platform::FileReadState::Unreadable) {
        KeepForThisRun(settings);
        LogSettingsNotSaved();
        // A folder replaced while the game ran was told when it was found.
        if (keeps_nothing && Folder().WasReplaced())
            _save_failures.SetToldAtStart(true);
        SaveFailure failure{path,
                            keeps_nothing ? "nothing of this run is saved in the save folder"
                                          : "it " + UnreadableFileWords(_unreadable_error),
                            SaveFault::Other};
        failure.unreadable = keeps_nothing ? 0 : _unreadable_error;
        _save_failures.Report(failure);
        return false;
    }
    int unkept_error = 0;
    bool own = false;
    std::unique_ptr<CXMLFile> document = OpenSource(own, &unkept_error);
    if (unkept_error != 0) {
        LogSettingsNotSaved();
        _save_failures.Report(path, "the damaged file there cannot be kept aside (" +
                                        platform::ErrorText(unkept_error) + ")",
                              SaveFaultOfError(unkept_error));
        return false;
    }
    CXMLNode options = OptionsOf(document);
    // A player's copy that appeared after the shipped one stood in for it
    // (its disk mounted, or the file put there while the game runs) was not
    // what this run read: it gets only what the run changed, and keeps its
    // own values for the rest. That holds for every later save too: a copy
    // held since the load (the options panel saves its own at every step)
    // still carries the shipped values.
    const bool changes_only = own && _stood_in;
    WriteOptions(options, settings, changes_only ? &_settings : nullptr);
    errno = 0;
    if (!options.IsValid() || !document->Save(path)) {
        const int error = errno;
        LogSettingsNotSaved();
        _save_failures.Report(path, error != 0 ? platform::ErrorText(error) : "the document cannot be written",
                              SaveFaultOfError(error));
        return false;
    }
    _reload = 1;
    // What was written is what the next save's changes are measured against.
    if (changes_only)
        KeepSavedFields(_settings, settings);
    _stood_in = changes_only;
    _empty_reported = false; // the file has the saved settings in it now
    return true;
}

bool CGameStateKeeper::StoreWindowMode(bool windowed)
{
    GameSettings settings;
    if (!LoadGameSettings(settings))
        return false;
    settings.windowed = windowed;
    return SaveGameSettings(settings);
}

void CGameStateKeeper::SetLanguage(int index)
{
    // The setting names the language in effect: an index the list lacks is
    // stored as the language the list fell back to, so that the screen, the
    // setting and the options panel agree.
    int in_effect = index;
    if (_languages != nullptr) {
        if (const int selected = _languages->SelectLanguage(static_cast<unsigned>(index)); selected >= 0)
            in_effect = selected;
    } else {
        GetLog().Print(LOG_ERROR, "Error: no language list to select language %d from!", index);
    }
    GameSettings settings;
    if (!LoadGameSettings(settings))
        return;
    settings.language = in_effect;
    SaveGameSettings(settings);
}

void CGameStateKeeper::AutoDetectLanguage()
{
    const int found = _languages != nullptr ? _languages->FindLanguage(platform::UserPrimaryLanguageId()) : -1;
    SetLanguage(found < 0 ? 0 : found);
}

CGameStateKeeper& GetGameStateKeeper()
{
    static CGameStateKeeper keeper;
    return keeper;
}

CGameStateKeeper& g_GameStateKeeper = GetGameStateKeeper();

bool OnDisplayModeSwitched()
{
    if (!CHECK_NULL_POINTER(g_EngineCore))
        return false;
    return g_GameStateKeeper.StoreWindowMode(!g_EngineCore->IsFullscreen());
}

void SetLanguage(int index)
{
    g_GameStateKeeper.SetLanguage(index);
}

void AutoDetectLanguage()
{
    g_GameStateKeeper.AutoDetectLanguage();
}
