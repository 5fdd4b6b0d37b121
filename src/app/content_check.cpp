// The start-up check of the description files; see content_check.h.
#include "app/content_check.h"

#include "engine/xml_file.h"
#include "gameplay/level_loader.h"

namespace {

// More levels than any episode holds; a larger count is cut to it.
constexpr int kMaxLevelsChecked = 64;

const char* const kFixedFiles[] = {
    "Settings\\Mouse.xml",       "Settings\\Samples.xml",   "Settings\\controls.xml",
    "Settings\\Dialogs.xml",     "Settings\\Languages.xml", "Settings\\Profiles.xml",
    "Settings\\Difficulty.xml",  "Settings\\WeaponUser.xml", "Settings\\WeaponEnemy.xml",
    "Settings\\ShellBase.xml",   "Settings\\Battery.xml",   "Settings\\Explosions.xml",
    "Settings\\Enemies.xml",     "Settings\\GameScreenPanel.xml", "Settings\\Hero.xml",
    "Settings\\Armour.xml",      "Settings\\TileBase.xml",  "Settings\\Craters.xml",
    "Settings\\Bonuses.xml",     "Settings\\Music.xml",     "Settings\\Menu.xml",
    "Settings\\SplashScreen.xml", "Levels\\Episodes.xml",   "Levels\\Demos.xml",
};

void AddOnce(std::vector<std::string>& files, const std::string& file)
{
    for (const std::string& known : files) {
        if (known == file)
            return;
    }
    files.push_back(file);
}

// The files each language names beside Languages.xml.
void AddLanguageFiles(const CXMLFile& languages, std::vector<std::string>& files)
{
    const CXMLNodeList list = languages.SelectNodes("//Languages/Language");
    for (int i = 0; i < list.GetCount(); ++i) {
        for (const char* attribute : {"fonts_file", "labels_file"}) {
            const std::string name = list[i].GetAttribute(attribute, "");
            if (!name.empty())
                AddOnce(files, "Settings\\" + name);
        }
    }
}

// The level files of every entry of an episode list (Episodes.xml, Demos.xml).
void AddLevelFiles(const CXMLFile& list, const char* kind, std::vector<std::string>& files)
{
    const CXMLNodeList episodes = list.SelectNodes("//Episodes/Episode");
    for (int episode = 0; episode < episodes.GetCount(); ++episode) {
        // The count of Level_<i> files; a negative one means none.
        const int levels = episodes[episode].GetAttributeInt("level_count", 0, 0, kMaxLevelsChecked);
        for (int level = 0; level < levels; ++level)
            files.push_back(FormatLevelPath(kind, episode, level, "xml"));
    }
}

} // namespace

std::string CheckDescriptionFiles()
{
    // The list grows while it is walked: the lists among the files name more.
    std::vector<std::string> files(std::begin(kFixedFiles), std::end(kFixedFiles));
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string file = files[i];
        CXMLFile document;
        std::string reason;
        if (!document.TryLoad(file, &reason))
            return reason;
        if (file == "Settings\\Languages.xml")
            AddLanguageFiles(document, files);
        else if (file == "Levels\\Episodes.xml")
            AddLevelFiles(document, "Episode", files);
        else if (file == "Levels\\Demos.xml")
            AddLevelFiles(document, "Demo", files);
    }
    return "";
}
