// Save folder: <application data>/Kestrune/Vantrel 3/; see save_dir.h.
#include "engine/save_dir.h"

#include <cerrno>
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

    platform::FolderMakeFault fault;
    std::string path = platform::ApplicationDataFolder(&fault);
    if (path.empty())
        return;
    // A failed creation is not reported here (the log lives in this folder):
    // its first error and where it was refused are kept for the start's look
    // at the folder, and the file opens that follow fail and report on their
    // own.
    bool there = false;
    for (const char* folder : {"/Kestrune", "/Vantrel 3"}) {
        path += folder;
        there = platform::CreateFolder(path, kOwnerOnly);
        if (!there && fault.error == 0) {
            const int error = errno;
            fault = {error, platform::ParentFolder(path), error == ENOTDIR ? path : std::string()};
        }
    }
    // The folder itself is there (made by another start meanwhile): nothing
    // failed that matters.
    if (there)
        fault = {};
    _make_error = fault.error;
    _refusing_folder = std::move(fault.refused_in);
    _in_the_way = std::move(fault.in_the_way);
    _path = path + "/";
}
