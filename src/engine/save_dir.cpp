// Save folder: <application data>/Kestrune/Vantrel 3/; see save_dir.h.
#include "engine/save_dir.h"

#include <cerrno>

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

    int error = 0;
    std::string path = platform::ApplicationDataFolder(&error);
    if (path.empty())
        return;
    // A failed creation is not reported here (the log lives in this folder):
    // its first error is kept for the start's look at the folder, and the
    // file opens that follow fail and report on their own.
    path += "/Kestrune";
    if (!platform::CreateFolder(path, kOwnerOnly) && error == 0)
        error = errno;
    path += "/Vantrel 3";
    if (platform::CreateFolder(path, kOwnerOnly))
        error = 0;
    else if (error == 0)
        error = errno;
    _make_error = error;
    _path = path + "/";
}
