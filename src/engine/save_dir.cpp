// Save folder: <application data>/Kestrune/Vantrel 3/; see save_dir.h.
#include "engine/save_dir.h"

#include <utility>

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

    std::string path = platform::ApplicationDataFolder(&_fault);
    if (path.empty())
        return;
    // A failed creation is not reported here (the log lives in this folder):
    // its first fault and where it was refused are kept for the start's look
    // at the folder, and the file opens that follow fail and report on their
    // own.
    bool there = false;
    for (const char* folder : {"/Kestrune", "/Vantrel 3"}) {
        path += folder;
        platform::FolderMakeFault fault;
        there = platform::CreateFolder(path, kOwnerOnly, &fault);
        if (!there && _fault.error == 0)
            _fault = std::move(fault);
    }
    // The folder itself is there (made by another start meanwhile): nothing
    // failed that matters.
    if (there)
        _fault = {};
    _path = path + "/";
}
