// The profile database's file layer; see database_files.h. A file that meets
// a fault is a small header (its methods and the fault) followed in the same
// block by SQLite's own file, to which every call is passed on.
#include "profiles/database_files.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace db {
namespace {

constexpr const char* kName = "vantrel";

sqlite3_vfs* Own();

sqlite3_vfs* Real()
{
    return static_cast<sqlite3_vfs*>(Own()->pAppData);
}

// SQLite's journal is named after its database with "-journal" added.
constexpr std::size_t kJournalSuffix = 8;

// Whether SQLite takes the path as it is: its full form, and so its
// journal's name, within the longest path SQLite's own layer keeps.
bool FitsSqlite(const std::string& path)
{
    sqlite3_vfs* real = Real();
    std::string full(std::size_t(real->mxPathname) + 1, '\0');
    const int result = real->xFullPathname(real, path.c_str(), real->mxPathname + 1, full.data());
    return (result & 0xff) == SQLITE_OK && std::strlen(full.c_str()) + kJournalSuffix <= std::size_t(real->mxPathname);
}

struct FaultyFile {
    sqlite3_file base;
    int error = 0; // the errno acted out
};

sqlite3_file* Inner(sqlite3_file* file)
{
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<FaultyFile*>(file) + 1);
}

bool ReadOnlyFault(int error)
{
    return error == EROFS || error == EACCES || error == EPERM;
}

int Close(sqlite3_file* file)
{
    return Inner(file)->pMethods->xClose(Inner(file));
}

int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset)
{
    return Inner(file)->pMethods->xRead(Inner(file), data, amount, offset);
}

int Write(sqlite3_file* file, const void*, int, sqlite3_int64)
{
    const int error = reinterpret_cast<FaultyFile*>(file)->error;
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    return Inner(file)->pMethods->xTruncate(Inner(file), size);
}

int Sync(sqlite3_file* file, int flags)
{
    return Inner(file)->pMethods->xSync(Inner(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return Inner(file)->pMethods->xFileSize(Inner(file), size);
}

int Lock(sqlite3_file* file, int level)
{
    return Inner(file)->pMethods->xLock(Inner(file), level);
}

int Unlock(sqlite3_file* file, int level)
{
    return Inner(file)->pMethods->xUnlock(Inner(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* out)
{
    return Inner(file)->pMethods->xCheckReservedLock(Inner(file), out);
}

int FileControl(sqlite3_file* file, int op, void* arg)
{
    return Inner(file)->pMethods->xFileControl(Inner(file), op, arg);
}

int SectorSize(sqlite3_file* file)
{
    return Inner(file)->pMethods->xSectorSize(Inner(file));
}

int DeviceCharacteristics(sqlite3_file* file)
{
    return Inner(file)->pMethods->xDeviceCharacteristics(Inner(file));
}

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out)
{
    const sqlite3_io_methods* inner = Inner(file)->pMethods;
    return inner->iVersion >= 2 ? inner->xShmMap(Inner(file), region, size, extend, out) : SQLITE_IOERR_SHMMAP;
}

int ShmLock(sqlite3_file* file, int offset, int count, int flags)
{
    const sqlite3_io_methods* inner = Inner(file)->pMethods;
    return inner->iVersion >= 2 ? inner->xShmLock(Inner(file), offset, count, flags) : SQLITE_IOERR_SHMLOCK;
}

void ShmBarrier(sqlite3_file* file)
{
    const sqlite3_io_methods* inner = Inner(file)->pMethods;
    if (inner->iVersion >= 2)
        inner->xShmBarrier(Inner(file));
}

int ShmUnmap(sqlite3_file* file, int remove)
{
    const sqlite3_io_methods* inner = Inner(file)->pMethods;
    return inner->iVersion >= 2 ? inner->xShmUnmap(Inner(file), remove) : SQLITE_OK;
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out)
{
    const sqlite3_io_methods* inner = Inner(file)->pMethods;
    if (inner->iVersion >= 3)
        return inner->xFetch(Inner(file), offset, amount, out);
    *out = nullptr;
    return SQLITE_OK;
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page)
{
    const sqlite3_io_methods* inner = Inner(file)->pMethods;
    return inner->iVersion >= 3 ? inner->xUnfetch(Inner(file), offset, page) : SQLITE_OK;
}

const sqlite3_io_methods kFaultyMethods = {
    3,        Close,    Read,    Write,    Truncate,      Sync,      FileSize, Lock,      Unlock,
    CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
    Fetch,    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags)
{
    const int error = name != nullptr ? platform::InjectedWriteFault(platform::CHeldFolder::LongName(name)) : 0;
    if (error == 0)
        return Real()->xOpen(Real(), name, file, flags, out_flags);
    if (ReadOnlyFault(error)) {
        // What a read-only file system leaves: an existing database can be
        // read, and nothing can be created or opened for writing.
        if ((flags & SQLITE_OPEN_MAIN_DB) == 0) {
            file->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        return Real()->xOpen(Real(), name, file, flags, out_flags);
    }
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    faulty->error = error;
    const int result = Real()->xOpen(Real(), name, Inner(file), flags, out_flags);
    faulty->base.pMethods = result == SQLITE_OK ? &kFaultyMethods : nullptr;
    return result;
}

// The rest of the layer is SQLite's own, called with its own object.
int Delete(sqlite3_vfs*, const char* name, int sync_folder)
{
    return Real()->xDelete(Real(), name, sync_folder);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return Real()->xAccess(Real(), name, flags, out);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    // A name through a held folder is kept as it is: SQLite's own would
    // follow /proc's link back to the folder's long path.
    if (platform::CHeldFolder::IsShortName(name)) {
        const std::size_t length = std::strlen(name);
        if (size <= 0 || length >= std::size_t(size))
            return SQLITE_CANTOPEN;
        std::memcpy(out, name, length + 1);
        return SQLITE_OK;
    }
    return Real()->xFullPathname(Real(), name, size, out);
}

void* DlOpen(sqlite3_vfs*, const char* name)
{
    return Real()->xDlOpen(Real(), name);
}

void DlError(sqlite3_vfs*, int size, char* message)
{
    Real()->xDlError(Real(), size, message);
}

void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))(void)
{
    return Real()->xDlSym(Real(), library, symbol);
}

void DlClose(sqlite3_vfs*, void* library)
{
    Real()->xDlClose(Real(), library);
}

int Randomness(sqlite3_vfs*, int size, char* out)
{
    return Real()->xRandomness(Real(), size, out);
}

int Sleep(sqlite3_vfs*, int microseconds)
{
    return Real()->xSleep(Real(), microseconds);
}

int CurrentTime(sqlite3_vfs*, double* now)
{
    return Real()->xCurrentTime(Real(), now);
}

int GetLastError(sqlite3_vfs*, int size, char* message)
{
    return Real()->xGetLastError ? Real()->xGetLastError(Real(), size, message) : 0;
}

int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return Real()->xCurrentTimeInt64(Real(), now);
}

sqlite3_vfs MakeOwn()
{
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs own{};
    own.iVersion = std::min(real->iVersion, 2);
    own.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real->szOsFile;
    own.mxPathname = real->mxPathname;
    own.zName = kName;
    own.pAppData = real;
    own.xOpen = Open;
    own.xDelete = Delete;
    own.xAccess = Access;
    own.xFullPathname = FullPathname;
    own.xDlOpen = real->xDlOpen ? DlOpen : nullptr;
    own.xDlError = real->xDlError ? DlError : nullptr;
    own.xDlSym = real->xDlSym ? DlSym : nullptr;
    own.xDlClose = real->xDlClose ? DlClose : nullptr;
    own.xRandomness = Randomness;
    own.xSleep = Sleep;
    own.xCurrentTime = CurrentTime;
    own.xGetLastError = GetLastError;
    own.xCurrentTimeInt64 = own.iVersion >= 2 ? CurrentTimeInt64 : nullptr;
    return own;
}

sqlite3_vfs* Own()
{
    static sqlite3_vfs own = MakeOwn();
    return &own;
}

} // namespace

const char* DatabaseFilesName()
{
    static const bool registered = sqlite3_vfs_register(Own(), 0) == SQLITE_OK;
    return registered ? kName : nullptr;
}

file_name::file_name(const std::string& path, const folder_holder& in_folder) : _name(path)
{
    // A path too long for the system fails as before, however short its
    // folder's path.
    if (path.empty() || path == ":memory:" || path.size() > platform::CHeldFolder::LongestPath())
        return;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string file = path.substr(folder.size());
    if (file.empty())
        return;
    // Without a folder to open it in (none held, or no /proc to reach it
    // by), the file goes by its path, and so do the files beside it.
    bool held = in_folder && in_folder(_folder);
    if (!held) {
        if (FitsSqlite(path))
            return;
        held = _folder.Hold(folder);
    }
    // A file that is a symbolic link keeps its path: SQLite follows the link
    // to put the journal beside the file it names, which the short name
    // would not do.
    if (!held || _folder.IsLink(file)) {
        _folder.Release();
        return;
    }
    _name = _folder.ShortName() + "/" + file;
}

} // namespace db
