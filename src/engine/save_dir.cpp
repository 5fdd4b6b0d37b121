// Save folder: <application data>/Kestrune/Vantrel 3/; see save_dir.h.
#include "engine/save_dir.h"

#include "platform/user_folders.h"

namespace {
constexpr mode_t kOwnerOnly = 0700;
}

CSaveDir& CSaveDir::Instance()
{
    static CSaveDir instance;
    return instance;
}

CSaveDir::CSaveDir()
{
    Init();
}

void CSaveDir::Init()
{
    if (_initialised)
        return;
    _initialised = true;

    std::string path = platform::ApplicationDataFolder();
    if (path.empty())
        return;
    // A failed creation is not reported here (the log lives in this folder);
    // the file opens that follow fail and report on their own.
    path += "/Kestrune";
    platform::CreateFolder(path, kOwnerOnly);
    path += "/Vantrel 3";
    platform::CreateFolder(path, kOwnerOnly);
    _path = path + "/";
}
