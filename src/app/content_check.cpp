// The start-up check of the description files; see content_check.h.
#include "app/content_check.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <exception>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "enemies/troop_descr.h"
#include "enemies/unit_desc.h"
#include "enemies/unit_factories.h"
#include "enemies/unit_factory.h"
#include "engine/file_opener.h"
#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gameplay/bonus_container.h"
#include "gameplay/level_loader.h"
#include "gui/language_keeper.h"
#include "platform/escaped_text.h"
#include "profiles/game_state_keeper.h"
#include "sprites/animation.h"
#include "weapons/cannon.h"

namespace {

// Files the program itself names. The bonus curve is read when the first
// bonus drops, so it is checked with the description files; so are the
// shipped settings, read whenever the player's own copy is missing or
// damaged.
const char* const kFixedFiles[] = {
    CGameStateKeeper::kSettingsFile,
    "Settings\\Mouse.xml",       "Settings\\Samples.xml",   "Settings\\controls.xml",
    "Settings\\Dialogs.xml",     "Settings\\Languages.xml", "Settings\\Profiles.xml",
    "Settings\\Difficulty.xml",  "Settings\\WeaponUser.xml", "Settings\\WeaponEnemy.xml",
    "Settings\\ShellBase.xml",   "Settings\\Battery.xml",   "Settings\\Explosions.xml",
    "Settings\\Enemies.xml",     "Settings\\GameScreenPanel.xml", "Settings\\Hero.xml",
    "Settings\\Armour.xml",      "Settings\\TileBase.xml",  "Settings\\Craters.xml",
    "Settings\\Bonuses.xml",     "Settings\\Music.xml",     "Settings\\Menu.xml",
    "Settings\\SplashScreen.xml", "Levels\\Episodes.xml",   "Levels\\Demos.xml",
    CBonusContainer::kCurveFile,
};

// The cursors are drawn by the program: the animation files Mouse.xml names
// are not read.
const char* const kUnreadAnimations = "Settings\\Mouse.xml";

// Every attribute of the description files that names a content file, with
// the element that carries it ("" for any). Each name passes the readers'
// path rule (CXMLNode::ReadContentName), whether or not the check follows it
// further.
struct NameAttribute {
    const char* element;
    const char* attribute;
};
const NameAttribute kNameAttributes[] = {
    {"", "texture"},
    {"animation", "file"},
    {"Object", "ani_file"},   // a static screen's picture
    {"", "curve"},            // a troop's flight
    {"Sample", "file_name"},
    {"File", "name"},         // a piece of the music list
    {"Language", "fonts_file"},
    {"Language", "labels_file"},
};

// The attribute names of kNameAttributes.
std::vector<std::string> NameAttributeNames()
{
    std::vector<std::string> names;
    for (const NameAttribute& name : kNameAttributes)
        names.push_back(name.attribute);
    return names;
}

// The animation elements that name a file: all but the built-in animation of
// the pictures the guns make as bullets.
std::string FollowedAnimations()
{
    std::string owners;
    for (const char* owner : kBulletPictureOwners)
        owners += std::string(owners.empty() ? "" : " or ") + "parent::graphics/parent::" + owner;
    return std::string("//animation[@file != '' and not(@file = '") + kBuiltInBulletAnimation + "' and (" + owners +
           "))]";
}

enum class Kind { Description, Animation, Curve, Fonts, Labels };

struct Reference {
    std::string file;
    Kind kind = Kind::Description;
    std::string referrer; // "" when the program itself names the file
};

std::string NamedBy(const std::string& referrer)
{
    return referrer.empty() ? std::string() : ", named by " + referrer;
}

// What the player can do about content that is there but incomplete,
// broken or changed: nothing in the game mends it.
const char* const kCopyAgain = "The game's files are incomplete, damaged or changed: copy the game's folder again "
                               "(or install the game anew), then start it with ./play.sh.";

// The reason, then the way on, as one message.
std::string WithWayOn(const std::string& reason)
{
    const bool ended = !reason.empty() && (reason.back() == '.' || reason.back() == '!');
    return reason + (ended ? " " : ". ") + kCopyAgain;
}

// The working folder's full path, quoted, or where it could not be told,
// the words for it; with `file`, the path of that file in it.
std::string InWorkingFolder(const char* file = nullptr)
{
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error)
        return file ? platform::QuotedName(file) + " in the working folder" : "the working folder";
    return platform::QuotedName((file ? here / file : here).string());
}

// Not one file the program names is there, packed or loose: the program was
// started from another folder than the content's, which a missing file's
// name alone would not tell the player.
std::string ContentNotFound()
{
    return "Error: the game's content (Data.pak, or the folders Settings and Levels) was not found in " +
           InWorkingFolder() +
           ". Start the game with ./play.sh in the game's folder, or start the program from the game's data/ "
           "folder.";
}

// Not one file is there, but the package is, and cannot be read: that is
// why, not the folder the program was started from. A package the player may
// not read is whole: making it readable is the way on, not a new copy.
std::string PackageUnreadable(const FOP::CFileOpener& opener)
{
    const std::string package = InWorkingFolder("Data.pak");
    const std::string reason = "Error: the game's content package " + package + " cannot be read: " +
                               opener.PackageError();
    const int error = opener.PackageOpenError();
    if (error == EACCES || error == EPERM)
        return reason + ". Make it readable for the player who starts the game (for example: chmod a+r " + package +
               "), then start the game with ./play.sh.";
    return WithWayOn(reason);
}

class CContentCheck {
public:
    std::string Run()
    {
        if (std::none_of(std::begin(kFixedFiles), std::end(kFixedFiles), ContentExists)) {
            const FOP::CFileOpener& opener = FOP::CFileOpener::Instance();
            Fail(opener.PackageError().empty() ? ContentNotFound() : PackageUnreadable(opener));
            return _reason;
        }
        for (const char* file : kFixedFiles)
            Add(file, Kind::Description, "");
        for (; !_queue.empty() && _reason.empty(); _queue.pop_front())
            Check(_queue.front());
        if (_reason.empty())
            return _reason;
        // The reason is in the log once already; the way on follows it.
        GetLog().Print(LOG_INFO, "%s", kCopyAgain);
        return WithWayOn(_reason);
    }

private:
    // A file is checked once for each way it is read, whichever spelling of
    // its name comes first.
    void Add(const std::string& file, Kind kind, const std::string& referrer)
    {
        std::string key = file;
        NormalizePackagePath(key);
        if (_seen.emplace(key, kind).second)
            _queue.push_back({file, kind, referrer});
    }

    // The first failure ends the check. A reason the reader has logged as
    // it stands is not logged again.
    void Fail(const std::string& reason, bool logged = false)
    {
        if (!_reason.empty())
            return;
        _reason = reason;
        if (!logged)
            GetLog().Print(LOG_ERROR, "%s", reason.c_str());
    }

    void Check(const Reference& ref)
    {
        CXMLFile document;
        std::string reason;
        if (!document.TryLoad(ref.file, &reason)) {
            Fail(reason + NamedBy(ref.referrer), ref.referrer.empty());
            return;
        }
        switch (ref.kind) {
        case Kind::Animation: {
            CAnimation animation;
            if (!animation.Load(document, ref.file))
                Fail("Error: animation file '" + ShownContentName(ref.file) + "' has no frame it can show" +
                     NamedBy(ref.referrer));
            return;
        }
        case Kind::Curve:
            return; // any list of points is a path
        case Kind::Fonts:
        case Kind::Labels: {
            const auto file = ref.kind == Kind::Fonts ? CLanguageKeeper::FileKind::Fonts : CLanguageKeeper::FileKind::Labels;
            const std::string empty = CLanguageKeeper::EmptyFile(document, ref.file, file);
            if (!empty.empty()) {
                Fail(empty + NamedBy(ref.referrer));
                return;
            }
            break;
        }
        case Kind::Description:
            break;
        }
        if (!CheckNames(document))
            return;
        const std::string shown = "'" + ShownContentName(ref.file) + "'";
        if (ref.file != kUnreadAnimations)
            AddAnimations(document, shown);
        if (ref.file == "Settings\\Languages.xml")
            AddLanguageFiles(document, shown);
        else if (ref.file == "Levels\\Episodes.xml")
            AddLevelFiles(document, "Episode", shown);
        else if (ref.file == "Levels\\Demos.xml")
            AddLevelFiles(document, "Demo", shown);
        else if (ref.file == "Settings\\Enemies.xml")
            CheckEnemies(document, shown);
        else if (ref.file == CGameStateKeeper::kSettingsFile)
            CheckSettings(document, shown);
        else if (ref.file.rfind("Levels\\", 0) == 0)
            CheckLevel(document, shown);
    }

    // Every name of a content file passes the path rule, as its reader
    // applies it; the reader's line is the reason.
    bool CheckNames(const CXMLFile& document)
    {
        static const std::vector<std::string> attributes = NameAttributeNames();
        const CXMLNodeList list = document.SelectElementsWithAttributes(attributes);
        for (int i = 0; i < list.GetCount(); ++i) {
            const CXMLNode node = list[i];
            const std::string element = node.GetName();
            for (const NameAttribute& name : kNameAttributes) {
                std::string read;
                std::string refusal;
                if ((!*name.element || element == name.element) && !node.ReadContentName(name.attribute, read, &refusal)) {
                    Fail(refusal, true);
                    return false;
                }
            }
        }
        return true;
    }

    // Every animation file a `graphics` element names.
    void AddAnimations(const CXMLFile& document, const std::string& shown)
    {
        static const std::string followed = FollowedAnimations();
        const CXMLNodeList list = document.SelectNodes(followed);
        for (int i = 0; i < list.GetCount(); ++i)
            Add(list[i].GetAttribute("file", ""), Kind::Animation, shown + " <animation> file");
    }

    // The two files each language needs, read as the language keeper reads
    // them: a language without one cannot be shown.
    void AddLanguageFiles(const CXMLFile& languages, const std::string& shown)
    {
        using FileKind = CLanguageKeeper::FileKind;
        for (const CLanguageKeeper::LanguageDesc& language : CLanguageKeeper::ReadLanguages(languages)) {
            for (const auto& [file, kind, attribute] : {std::tuple(FileKind::Fonts, Kind::Fonts, "fonts_file"),
                                                        std::tuple(FileKind::Labels, Kind::Labels, "labels_file")}) {
                const std::string missing = CLanguageKeeper::MissingFile(language, file);
                if (!missing.empty()) {
                    Fail(missing);
                    return;
                }
                Add(CLanguageKeeper::FileOf(language, file), kind, shown + " <Language> " + attribute);
            }
        }
    }

    // The level files of every entry of an episode list, as many as the
    // level loader reads.
    void AddLevelFiles(const CXMLFile& list, const char* kind, const std::string& shown)
    {
        const CXMLNodeList episodes = list.SelectNodes("//Episodes/Episode");
        for (int episode = 0; episode < episodes.GetCount(); ++episode) {
            const int levels = ReadLevelCount(episodes[episode]);
            for (int level = 0; level < levels; ++level)
                Add(FormatLevelPath(kind, episode, level, "xml"), Kind::Description,
                    shown + " <Episode> " + std::to_string(episode));
        }
    }

    // The shipped settings hold what the start reads from them: without it
    // a first run, which has no settings of its own yet, cannot start.
    void CheckSettings(const CXMLFile& document, const std::string& shown)
    {
        if (!CGameStateKeeper::HoldsSettings(document))
            Fail("Error: the settings file " + shown + " has no element " + CGameStateKeeper::kOptionsPath +
                 ", which the game reads its settings from");
    }

    // The unit types as the enemies container makes them, and the troops
    // the carriers drop.
    void CheckEnemies(const CXMLFile& document, const std::string& shown)
    {
        _factories = std::make_unique<CUnitFactories>();
        _factories->Load(document);
        auto* carriers = dynamic_cast<CUnitKindFactory<CarrierUnitDesc>*>(_factories->GetFactory(5));
        for (unsigned type = 0; carriers && type < carriers->GetCount(); ++type) {
            const CTroopDescr& troop = carriers->Get(type).troop;
            if (troop.nUnitCount > 0)
                CheckTroop(troop, shown + " carrier " + std::to_string(type) + " <DropDown>");
        }
    }

    void CheckLevel(const CXMLFile& document, const std::string& shown)
    {
        const CXMLNodeList troops = document.SelectNodes("//Level/EnemyTroops/Troop");
        for (int k = 0; k < troops.GetCount() && _reason.empty(); ++k) {
            const std::string who = shown + " troop " + std::to_string(k);
            CTroopDescr troop;
            if (!ReadTroopDescr(troops[k], troop))
                Fail("Error: " + who + " does not read (see the log)");
            else
                CheckTroop(troop, who);
        }
    }

    // What a troop needs when it is made: its unit type with every state its
    // map switches to, and its curves.
    void CheckTroop(const CTroopDescr& troop, const std::string& who)
    {
        if (!_factories) {
            Fail("Error: 'Settings/Enemies.xml' was not read before " + who);
            return;
        }
        const std::string unit =
            "unit type GID=" + std::to_string(troop.unit_GID) + " Type=" + std::to_string(troop.unit_type);
        CBaseUnitFactory* factory = troop.unit_GID < 0 ? nullptr : _factories->GetFactory(unsigned(troop.unit_GID));
        if (!factory || troop.unit_type < 0 || unsigned(troop.unit_type) >= factory->GetCount()) {
            Fail("Error: " + unit + " is not in 'Settings/Enemies.xml'" + NamedBy(who));
            return;
        }
        UnitDesc desc;
        _factories->GetUnitDesc(desc, unsigned(troop.unit_GID), unsigned(troop.unit_type));
        if (const std::string* missing = MissingState(troop, desc)) {
            Fail("Error: " + unit + " of 'Settings/Enemies.xml' has no state " + platform::QuotedName(*missing) +
                 NamedBy(who));
            return;
        }
        if (auto* complex = dynamic_cast<CUnitKindFactory<ComplexUnitDesc>*>(factory)) {
            try {
                CheckCreatable(complex->Get(unsigned(troop.unit_type)), unsigned(troop.unit_type));
            } catch (const std::exception&) {
                Fail("Error: " + unit + " of 'Settings/Enemies.xml' has no basis part" + NamedBy(who));
                return;
            }
        }
        AddCurve(troop.appear_curve, who + " <Appear> curve");
        for (const std::string& curve : troop.arrange_curves)
            AddCurve(curve, who + " <Arrange> curve");
        AddCurve(troop.attack_curve, who + " <Attack> curve");
    }

    void AddCurve(const std::string& name, const std::string& referrer)
    {
        // No curve: the units stand where they start.
        if (!name.empty())
            Add("Curves\\" + name, Kind::Curve, referrer);
    }

    std::deque<Reference> _queue;
    std::set<std::pair<std::string, Kind>> _seen;
    std::unique_ptr<CUnitFactories> _factories;
    std::string _reason;
};

} // namespace

std::string CheckDescriptionFiles()
{
    return CContentCheck().Run();
}
