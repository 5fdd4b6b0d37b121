// Content-path resolution, atomic writes and whole appends over
// std::filesystem and POSIX;
// see file_system.h.
#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "platform/random_letters.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A temporary file is named "." + the name of the file it stands for +
// kTemporaryMark + this many random letters (".Config.xml.vantrel-tmp-k3Rz9Q");
// the write probe's stands for "write-probe". The mark, the game's name
// with "-tmp-", is what tells the game's own files from a player's: a dot
// and a word of six letters after the name (".Config.xml.backup",
// ".Registry.xml.myown1") is what a player types for a copy of their own,
// never the game's name and "-tmp-". Only names with the mark are ever
// removed as a killed write's leftovers.
constexpr const char* kTemporaryMark = ".vantrel-tmp-";
constexpr std::size_t kTemporaryLetters = 6;
constexpr const char* kProbeName = "write-probe";

std::string TemporaryPrefix(std::string_view name)
{
    return "." + std::string(name) + kTemporaryMark;
}

// The folder whose writes fail on purpose (tests only), kept as an absolute,
// normal path without a trailing '/'.
struct WriteFault {
    std::string folder;
    int error = 0;
};

WriteFault& Fault()
{
    static WriteFault fault;
    return fault;
}

std::string AbsoluteFolder(const std::string& path)
{
    std::error_code error;
    std::string normal = fs::absolute(path, error).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

// True, with errno set, when a write to the path is to fail on purpose.
bool FailsOnPurpose(const std::string& path)
{
    const int error = InjectedWriteFault(path);
    if (error == 0)
        return false;
    errno = error;
    return true;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// The entry of the folder whose name matches ignoring case, first in name order.
bool FindIgnoringCase(const fs::path& folder, const std::string& name, fs::path& found)
{
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    if (error)
        return false;
    std::vector<std::string> matches;
    for (const auto& entry : entries) {
        std::string candidate = entry.path().filename().string();
        if (SameIgnoringCase(candidate, name))
            matches.push_back(std::move(candidate));
    }
    if (matches.empty())
        return false;
    found = folder / *std::min_element(matches.begin(), matches.end());
    return true;
}

// Writes all bytes, going on after interrupted calls; false with errno set.
bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the bytes, flushes them to the disk and closes the file; 0, or the
// errno of the first step that failed. The file is closed either way.
int WriteSyncClose(int fd, const void* data, std::size_t size, bool sync)
{
    int error = 0;
    if (!WriteAll(fd, data, size))
        error = errno;
    else if (sync && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// A folder held open for the length of one write: the temporary file is made,
// renamed and removed relative to it, so each step acts on the folder it was
// made in even when the folder's path changes meanwhile (a link to it swapped
// for one to nothing or for a long chain), and no step can leave a temporary
// file behind in a folder another step no longer reaches. Read rights are
// asked first, as a folder is synced through them; search rights are enough
// for the rest.
class CWriteFolder {
public:
    explicit CWriteFolder(const fs::path& folder)
    {
        const char* const path = folder.empty() ? "." : folder.c_str();
        _fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (_fd < 0 && errno == EACCES)
            _fd = open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    ~CWriteFolder()
    {
        if (_fd >= 0)
            close(_fd);
    }
    CWriteFolder(const CWriteFolder&) = delete;
    CWriteFolder& operator=(const CWriteFolder&) = delete;

    // False, with errno set, when the folder could not be opened.
    bool IsOpen() const { return _fd >= 0; }
    int Fd() const { return _fd; }

    // Makes a new file (mode 0600) of the name "<prefix>XXXXXX", the six
    // letters chosen at random, and gives its descriptor, with its name in
    // `name`; -1, with errno set, when none can be made.
    int MakeTemporary(const std::string& prefix, std::string& name) const
    {
        // As mkstemp: enough tries that only a folder full of such names runs out.
        constexpr int kTries = 100;
        for (int attempt = 0; attempt < kTries; ++attempt) {
            name = prefix + RandomLetters(kTemporaryLetters);
            const int fd = openat(_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0 || errno != EEXIST)
                return fd;
        }
        errno = EEXIST;
        return -1;
    }

    // Some file systems cannot sync a folder; the file's own data is on disk
    // either way, so a failure here is not the write's failure.
    void Sync() const { fsync(_fd); }

private:
    int _fd = -1;
};

// Symbolic links followed before giving up, as the kernel does for a path.
constexpr int kMaxLinkHops = 40;

// The file that a write to the path replaces: a symbolic link, or a chain of
// them, is followed to the file it names (relative links from the link's own
// folder), so that the rename replaces that file and the link stays. Empty
// for a chain that does not end.
fs::path WriteTarget(const fs::path& path)
{
    fs::path target = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error)))
            return target;
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            return {};
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return {};
}

// The entry in /proc of a descriptor of this process: opening it, or
// changing its mode, acts on the very file the descriptor holds.
std::string ProcEntryOf(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Makes a regular file (the name, relative to the folder open behind
// `folder`, or AT_FDCWD) readable and writable by its owner only, whatever
// its mode was: the file is held by a path descriptor, which needs no right
// to read it, opened without following a symbolic link (nor waiting on a
// pipe), so a link keeps its target's mode as it was, and what is no regular
// file is left alone. Such a descriptor takes no fchmod; the mode is set
// through its entry in /proc, which names that very file, not the path that
// may have changed meanwhile.
void KeepToOwner(int folder, const char* name)
{
    const int fd = openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        chmod(ProcEntryOf(fd).c_str(), 0600);
    close(fd);
}

// The error CheckFileRead gives for what stands at a file's name, by its
// kind: 0 for a regular file.
int KindError(mode_t mode)
{
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? EISDIR : kNotAFileError;
}

// Opens for reading the regular file at the path (relative to the folder
// open behind `folder`, or AT_FDCWD), or gives -1 with errno set. The path
// is held by a path descriptor first, which opens nothing of what it names, and only a regular file there is then opened, through its
// entry in /proc: a pipe or a device that took the place of the file just
// looked at is never opened either (EISDIR or kNotAFileError).
int OpenRegularFile(int folder, const char* path)
{
    constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int held = openat(folder, path, O_PATH | O_CLOEXEC);
    if (held < 0)
        return -1;
    struct stat status {};
    int error = fstat(held, &status) == 0 ? KindError(status.st_mode) : errno;
    int fd = -1;
    if (error == 0) {
        fd = open(ProcEntryOf(held).c_str(), kReadFlags);
        // Without /proc the path is opened again and looked at afterwards.
        if (fd < 0 && errno == ENOENT && (fd = openat(folder, path, kReadFlags)) >= 0) {
            error = fstat(fd, &status) == 0 ? KindError(status.st_mode) : errno;
            if (error != 0) {
                close(fd);
                fd = -1;
            }
        } else if (fd < 0) {
            error = errno;
        }
    }
    close(held);
    errno = error;
    return fd;
}

// Reads the open file to its end into `bytes`; false, with errno set, when
// a read fails or the memory does not take it.
bool ReadToEnd(int fd, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    try {
        std::size_t size = 0;
        for (;;) {
            if (bytes.size() - size < 4096)
                bytes.resize(std::max<std::size_t>(bytes.size() * 2, size + 4096));
            const ssize_t n = read(fd, bytes.data() + size, bytes.size() - size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                break;
            size += std::size_t(n);
        }
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        bytes.clear();
        errno = ENOMEM;
        return false;
    }
    return true;
}

} // namespace

std::string ResolveContentPath(const std::string& path)
{
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (slashed.empty() || Exists(slashed))
        return slashed;

    const fs::path wanted(slashed);
    fs::path resolved = wanted.root_path();
    for (const fs::path& component : wanted.relative_path()) {
        const std::string name = component.string();
        if (name.empty() || name == "." || name == "..") {
            resolved /= component;
            continue;
        }
        fs::path exact = resolved / component;
        if (Exists(exact)) {
            resolved = std::move(exact);
            continue;
        }
        fs::path match;
        if (FindIgnoringCase(resolved, name, match))
            resolved = std::move(match);
        else
            resolved = std::move(exact);
    }
    return resolved.string();
}

bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(ResolveContentPath(path), error);
}

FileReadCheck CheckFileRead(const std::string& path, std::vector<uint8_t>* bytes)
{
    return CheckFileReadIn(AT_FDCWD, path, bytes);
}

FileReadCheck CheckFileReadIn(int folder, const std::string& name, std::vector<uint8_t>* bytes)
{
    // What stands there is known before anything opens it: opening a pipe
    // wakes a writer that waits on it (or waits for one), opening a device
    // is its driver's to act on, and neither holds settings of ours.
    struct stat status {};
    int error = fstatat(folder, name.c_str(), &status, 0) == 0 ? KindError(status.st_mode) : errno;
    const int fd = error == 0 ? OpenRegularFile(folder, name.c_str()) : -1;
    if (fd < 0 && error == 0)
        error = errno;
    // Nothing there, or gone since it was looked at.
    if (error == ENOENT || error == ENOTDIR)
        return {FileReadState::Missing, 0};
    if (error != 0)
        return {FileReadState::Unreadable, error};
    FileReadCheck check{FileReadState::Readable, 0};
    char first = 0;
    if (bytes ? !ReadToEnd(fd, *bytes) : pread(fd, &first, 1, 0) < 0)
        check = {FileReadState::Unreadable, errno};
    close(fd);
    return check;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    const fs::path target = WriteTarget(path);
    if (target.empty()) {
        errno = ELOOP;
        return false;
    }
    if (FailsOnPurpose(target.string()))
        return false;
    const CWriteFolder folder(target.has_parent_path() ? target.parent_path() : fs::path("."));
    if (!folder.IsOpen())
        return false;
    const std::string target_name = target.filename().string();
    std::string name;
    const int fd = folder.MakeTemporary(TemporaryPrefix(target_name), name);
    if (fd < 0)
        return false;

    struct stat existing {};
    if (fstatat(folder.Fd(), target_name.c_str(), &existing, 0) == 0)
        fchmod(fd, existing.st_mode & 07777);

    int error = WriteSyncClose(fd, data, size, true);
    if (error == 0 && renameat(folder.Fd(), name.c_str(), folder.Fd(), target_name.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlinkat(folder.Fd(), name.c_str(), 0);
        errno = error;
        return false;
    }
    // The rename lives in the folder: until the folder itself reaches the
    // disk, a power cut may bring back the old file or none.
    folder.Sync();
    return true;
}

NewFileResult WriteNewFile(const std::string& path, const void* data, std::size_t size)
{
    return WriteNewFileIn(AT_FDCWD, "", path, data, size);
}

NewFileResult WriteNewFileIn(int folder, const std::string& folder_path, const std::string& name, const void* data,
                             std::size_t size)
{
    const std::string path = folder_path + name;
    if (InjectedWriteFault(path) != 0) {
        // An entry that is there is found on any file system; only a new
        // one meets the fault.
        struct stat entry {};
        if (fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0)
            return NewFileResult::Exists;
        FailsOnPurpose(path);
        return NewFileResult::Failed;
    }
    // O_EXCL with O_CREAT refuses any existing entry, a dangling link too;
    // O_NOFOLLOW keeps that true on systems that would resolve a final link.
    const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? NewFileResult::Exists : NewFileResult::Failed;
    const int error = WriteSyncClose(fd, data, size, false);
    if (error != 0) {
        unlinkat(folder, name.c_str(), 0);
        errno = error;
        return NewFileResult::Failed;
    }
    return NewFileResult::Written;
}

bool CreateEmptyOwnerFile(const std::string& path)
{
    if (FailsOnPurpose(path))
        return false;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The mode above only applies to a file that is new.
    const bool ok = fchmod(fd, 0600) == 0;
    return (close(fd) == 0) && ok;
}

bool WriteFileInHandler(const char* path, const char* bytes, std::size_t size)
{
    return WriteFileInHandlerIn(AT_FDCWD, path, bytes, size);
}

bool WriteFileInHandlerIn(int folder, const char* name, const char* bytes, std::size_t size)
{
    const int saved_errno = errno;
    int fd = openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        fchmod(fd, 0600);
    else
        fd = openat(folder, name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    const bool whole = fd >= 0 && WriteAll(fd, bytes, size);
    if (fd >= 0)
        close(fd);
    errno = saved_errno;
    return whole;
}

NewFileResult MoveToNewName(const std::string& path, const std::string& new_path)
{
    return MoveToNewNameIn(AT_FDCWD, "", path, new_path);
}

NewFileResult MoveToNewNameIn(int folder, const std::string& folder_path, const std::string& name,
                              const std::string& new_name)
{
    if (FailsOnPurpose(folder_path + new_name))
        return NewFileResult::Failed;
    if (renameat2(folder, name.c_str(), folder, new_name.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            return NewFileResult::Exists;
        if (errno != EINVAL && errno != ENOSYS)
            return NewFileResult::Failed;
        // A file system that cannot rename without replacing: a second
        // link, which refuses an existing name as well, then the old name goes.
        if (linkat(folder, name.c_str(), folder, new_name.c_str(), 0) != 0)
            return errno == EEXIST ? NewFileResult::Exists : NewFileResult::Failed;
        unlinkat(folder, name.c_str(), 0);
    }
    KeepToOwner(folder, new_name.c_str());
    return NewFileResult::Written;
}

int ProbeFolderWrite(const std::string& folder)
{
    const fs::path held = folder.empty() ? "." : folder;
    const std::string prefix = TemporaryPrefix(kProbeName);
    if (const int injected = InjectedWriteFault((held / (prefix + "XXXXXX")).string()))
        return injected;
    const CWriteFolder probed(held);
    if (!probed.IsOpen())
        return errno;
    std::string name;
    const int fd = probed.MakeTemporary(prefix, name);
    if (fd < 0)
        return errno;
    // A block's worth: an empty file takes no room on the disk, so only
    // bytes that must reach it find a full one.
    const std::vector<char> bytes(4096, 0);
    const int error = WriteSyncClose(fd, bytes.data(), bytes.size(), true);
    unlinkat(probed.Fd(), name.c_str(), 0);
    return error;
}

bool IsTemporaryNameOf(std::string_view entry, std::string_view name)
{
    const std::string prefix = TemporaryPrefix(name);
    if (name.empty() || entry.size() != prefix.size() + kTemporaryLetters || !entry.starts_with(prefix))
        return false;
    const std::string_view letters = entry.substr(prefix.size());
    return std::all_of(letters.begin(), letters.end(), IsRandomLetter);
}

int RemoveLeftoverTemporaries(const std::string& folder, const std::vector<std::string>& names)
{
    std::vector<std::string> owners = names;
    owners.emplace_back(kProbeName);
    const auto is_leftover = [&owners](const std::string& entry) {
        return std::any_of(owners.begin(), owners.end(),
                           [&entry](const std::string& owner) { return IsTemporaryNameOf(entry, owner); });
    };
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : fs::path(folder), error);
    int removed = 0;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string entry = entries->path().filename().string();
        // A link or a folder of that name was never made by a write here.
        std::error_code status_error;
        if (!is_leftover(entry) || !fs::is_regular_file(entries->symlink_status(status_error)))
            continue;
        if (unlink(entries->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

void InjectWriteFault(const std::string& folder, int error)
{
    Fault() = error != 0 ? WriteFault{AbsoluteFolder(folder), error} : WriteFault{};
}

int InjectedWriteFault(const std::string& path)
{
    const WriteFault& fault = Fault();
    if (fault.error == 0 || fault.folder.empty())
        return 0;
    const std::string target = AbsoluteFolder(path);
    const bool inside = target == fault.folder ||
                        (target.size() > fault.folder.size() && target.compare(0, fault.folder.size(), fault.folder) == 0 &&
                         (target[fault.folder.size()] == '/' || fault.folder == "/"));
    return inside ? fault.error : 0;
}

std::optional<uint64_t> AppendWhole(const std::string& path, std::string_view bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    // The size before the write is where a write that stops short is cut back
    // to. Only a regular file can be cut; a device (/dev/null) takes all or
    // fails as it likes.
    struct stat before {};
    const bool regular = fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    const bool whole = WriteAll(fd, bytes.data(), bytes.size());
    if (!whole && regular) {
        while (ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
        }
    }
    close(fd);
    if (!whole)
        return std::nullopt;
    return regular ? static_cast<uint64_t>(before.st_size) : 0;
}

bool CutFileBack(const std::string& path, uint64_t size, uint64_t new_size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    bool cut = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<uint64_t>(status.st_size) == size &&
               new_size <= size;
    if (cut) {
        int result;
        do {
            result = ftruncate(fd, static_cast<off_t>(new_size));
        } while (result != 0 && errno == EINTR);
        cut = result == 0;
    }
    close(fd);
    return cut;
}

bool ReplaceFileEnd(const std::string& path, uint64_t size, uint64_t at, std::string_view bytes)
{
    if (at > size || bytes.size() < size - at)
        return false;
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    std::string old_end(size - at, '\0');
    bool read_whole = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<uint64_t>(status.st_size) == size;
    for (std::size_t got = 0; read_whole && got < old_end.size();) {
        const ssize_t n = pread(fd, old_end.data() + got, old_end.size() - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR)
            continue;
        read_whole = n > 0;
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    bool written = read_whole && lseek(fd, static_cast<off_t>(at), SEEK_SET) >= 0 &&
                   WriteAll(fd, bytes.data(), bytes.size());
    if (read_whole && !written) {
        // What was written over the old end is its own bytes again, and what
        // went past it is cut away.
        if (lseek(fd, static_cast<off_t>(at), SEEK_SET) >= 0)
            WriteAll(fd, old_end.data(), old_end.size());
        while (ftruncate(fd, static_cast<off_t>(size)) != 0 && errno == EINTR) {
        }
    }
    close(fd);
    return written;
}

} // namespace platform
