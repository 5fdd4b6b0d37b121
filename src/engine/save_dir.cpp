// Save folder: <application data>/Kestrune/Vantrel 3/; see save_dir.h.
#include "engine/save_dir.h"

#include <cerrno>
#include <utility>

#include "platform/escaped_text.h"
#include "platform/standard_streams.h"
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

void CSaveDir::SetKeepsNothing(bool keeps_nothing)
{
    const std::lock_guard lock(_found_mutex);
    _found.Release();
    _hold_tried = false;
    _keeps_nothing.store(keeps_nothing);
    _replaced.store(false);
    _replaced_untold.store(false);
}

void CSaveDir::HoldTheFolderFound()
{
    const std::lock_guard lock(_found_mutex);
    if (_hold_tried)
        return;
    _hold_tried = true;
    // One that cannot be held (none there) is told by the start's check,
    // which finds it cannot be written; KeepsNothing then holds, and until
    // then none of its files is read or made (ReadFile, MakeNewFile).
    _found.Hold(_path);
}

platform::CFileLock::Result CSaveDir::LockFile(platform::CFileLock& lock, const std::string& name) const
{
    const std::lock_guard guard(_found_mutex);
    return lock.TryLockIn(_found, _path + name, name);
}

template <class Result, class ByPath, class InHeld>
Result CSaveDir::InFolderFound(Result none, const ByPath& by_path, const InHeld& in_held) const
{
    const std::lock_guard lock(_found_mutex);
    if (!_hold_tried)
        return by_path(_path);
    if (!_found.IsHeld()) {
        errno = ENOENT;
        return none;
    }
    return in_held(_found.Descriptor());
}

platform::FileReadCheck CSaveDir::ReadFile(const std::string& name, std::vector<uint8_t>* bytes) const
{
    return InFolderFound(
        platform::FileReadCheck{platform::FileReadState::Missing, 0},
        [&](const std::string& folder) { return platform::CheckFileRead(folder + name, bytes); },
        [&](int folder) { return platform::CheckFileReadIn(folder, name, bytes); });
}

platform::NewFileResult CSaveDir::MakeNewFile(const std::string& name) const
{
    return InFolderFound(
        platform::NewFileResult::Failed,
        [&](const std::string& folder) { return platform::WriteNewFile(folder + name, "", 0); },
        [&](int folder) { return platform::WriteNewFileIn(folder, _path, name, "", 0); });
}

platform::NewFileResult CSaveDir::MoveToNewName(const std::string& name, const std::string& new_name) const
{
    return InFolderFound(
        platform::NewFileResult::Failed,
        [&](const std::string& folder) { return platform::MoveToNewName(folder + name, folder + new_name); },
        [&](int folder) { return platform::MoveToNewNameIn(folder, _path, name, new_name); });
}

bool CSaveDir::KeepsNothing() const
{
    if (_keeps_nothing.load())
        return true;
    {
        const std::lock_guard lock(_found_mutex);
        if (_keeps_nothing.load())
            return true;
        // Never held (a folder built for a look at it): not compared.
        if (!_hold_tried)
            return false;
        const platform::CFoundFolder::PathLeads leads = _found.Where(_path);
        if (_found.IsHeld() && leads != platform::CFoundFolder::PathLeads::Elsewhere)
            return false;
        // None held and none there yet: the writes fail on their own.
        if (!_found.IsHeld() && leads == platform::CFoundFolder::PathLeads::Nowhere)
            return true;
        // Marked replaced before it keeps nothing: a thread that finds it
        // keeping nothing finds it replaced too, and the notice is filed
        // by this one alone.
        _replaced.store(true);
        _replaced_untold.store(true);
        _keeps_nothing.store(true);
    }
    // Told here, by whichever writer found it first: the log, which lives in
    // the folder too, has nowhere left to write it.
    platform::WriteToStandardError(
        "The save folder " + platform::QuotedName(_path) +
        " changed while the game ran: another folder took its place (a disk mounted there or over a folder above "
        "it, or a folder moved in). Nothing more of this run is saved, and the files there are left as they are. "
        "To play on with them, start the game again.");
    return true;
}

bool CSaveDir::HoldFoundFolder(platform::CHeldFolder& into) const
{
    const std::lock_guard lock(_found_mutex);
    if (_found.IsHeld())
        return into.HoldOpenFolder(_found.Descriptor());
    into.Release();
    return false;
}

bool CSaveDir::HoldFoundFolder(platform::CFoundFolder& into) const
{
    const std::lock_guard lock(_found_mutex);
    return into.HoldCopyOf(_found);
}

bool CSaveDir::HoldsFolder() const
{
    const std::lock_guard lock(_found_mutex);
    return _found.IsHeld();
}

bool CSaveDir::IsNotThere() const
{
    const std::lock_guard lock(_found_mutex);
    return _found.Where(_path) == platform::CFoundFolder::PathLeads::Nowhere && errno != EACCES;
}

std::string CSaveDir::UnsearchableFolder() const
{
    return platform::UnsearchableFolderOn(_path);
}
