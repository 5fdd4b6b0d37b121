// File-system services the content layer needs on Linux: content paths are
// written for a case-insensitive file system with '\' separators, and files
// the program writes must never be left half-written by a crash.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The disk path of a content path: every '\' becomes '/'; when no file of
// that exact name exists, each missing component is looked up in its folder
// ignoring ASCII case (the first match in name order wins); a component
// without any match is kept as written, so the result also names where a new
// file of that path would be written.
std::string ResolveContentPath(const std::string& path);

// True when the path names a regular file (after ResolveContentPath).
bool IsRegularFile(const std::string& path);

// Whether a file the program keeps (a save folder's) can be read: Missing
// when nothing of that name is there (or a folder of its path is no folder),
// Readable for a regular file that gives its first byte (an empty one too),
// else Unreadable with the system's reason: no right to read it (EACCES), a
// disk that fails (EIO), a folder in its place (EISDIR). Any other kind of
// file in its place (a pipe, a socket, a device) is Unreadable too, with
// kNotAFileError: its bytes are no settings of ours, no change of rights
// mends that, and writing a file in its place would lose what the player
// put there. So is a link that leads nowhere, round in a loop or through
// more links than the system follows (it tells the two apart no more than
// the system does), with kLinkLeadsNowhereError: the player's link, which a
// file written in its place would lose. What stands there is known before
// anything opens it, so nothing but a regular file is ever opened (a pipe
// with no writer holds nothing up, one with a writer waiting wakes none).
enum class FileReadState { Missing, Readable, Unreadable };
inline constexpr int kNotAFileError = EINVAL;
inline constexpr int kLinkLeadsNowhereError = ELOOP;
struct FileReadCheck {
    FileReadState state = FileReadState::Missing;
    int error = 0; // the errno that tells why, for Unreadable
};
// With `bytes`, a Readable file is read whole into it (empty for an empty
// file); a read that fails then makes it Unreadable with the read's error.
FileReadCheck CheckFileRead(const std::string& path, std::vector<uint8_t>* bytes = nullptr);
// As CheckFileRead, for the file of that name in the folder open behind the
// descriptor (one opened with O_PATH too), whatever its path leads to now:
// the folder a program found at its start, which another may have taken
// the place of since.
FileReadCheck CheckFileReadIn(int folder, const std::string& name, std::vector<uint8_t>* bytes = nullptr);

// The writers below leave errno at the error of the step that failed, so a
// caller can say why (ErrorText of system_facts.h).

// Writes the bytes to a temporary file in the target's folder, flushes it to
// the disk and renames it over the target, so the target holds either its old
// or its new contents. An existing target's permission bits are kept. A
// symbolic link is followed to the file it names, which is replaced in its
// own folder, so the link stays a link. False (with the target untouched)
// when any step fails. The folder is held open from the temporary file's
// making to its rename, so a folder whose path changes meanwhile (a link to
// it swapped) gets the whole write or none of it, and never keeps the
// temporary file.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

// Creates a new file (mode 0600) holding the bytes. The file must not exist
// yet: any entry of that name, a symbolic link included, is left alone and
// never followed. A write that fails removes the partial file again.
enum class NewFileResult { Written, Exists, Failed };
NewFileResult WriteNewFile(const std::string& path, const void* data, std::size_t size);
// As WriteNewFile, for the file of that name in the folder open behind the
// descriptor, whatever its path leads to now. `folder_path` is that
// folder's path, ending with '/', for the injected faults (below) alone.
NewFileResult WriteNewFileIn(int folder, const std::string& folder_path, const std::string& name, const void* data,
                             std::size_t size);

// Creates the file empty, or empties an existing one, readable and writable
// by its owner only (0600, also when it existed with looser rights). A
// symbolic link of that name is not followed. False when it cannot be done.
bool CreateEmptyOwnerFile(const std::string& path);

// Makes the file hold the bytes, as CreateEmptyOwnerFile and AppendWhole
// would (a symbolic link there is written through), with only calls that
// are safe in a signal handler: for a program that a signal ends at once.
// False when they were not all written.
bool WriteFileInHandler(const char* path, const char* bytes, std::size_t size);
// As WriteFileInHandler, for the file of that name in the folder open
// behind the descriptor, whatever its path leads to now.
bool WriteFileInHandlerIn(int folder, const char* name, const char* bytes, std::size_t size);

// Renames the file to the new name in the same folder, but only when no
// entry of that name exists: an earlier file there is never replaced
// (NewFileResult::Exists). Written means moved; the file is then readable
// and writable by its owner only (0600), like every file the program keeps.
// A symbolic link is moved as a link, and its target's mode never changes.
NewFileResult MoveToNewName(const std::string& path, const std::string& new_path);
// As MoveToNewName, for files of those names in the folder open behind the
// descriptor, as WriteNewFileIn.
NewFileResult MoveToNewNameIn(int folder, const std::string& folder_path, const std::string& name,
                              const std::string& new_name);

// Whether a file can be written into the folder ("" is the working folder):
// a small scratch file is written, flushed to the disk and removed again. 0
// when that worked, else the errno of the step that failed (EROFS on a
// read-only file system, ENOSPC on a full disk, EACCES without the right).
// The scratch file is removed from the folder it was made in, whatever its
// path leads to by then.
int ProbeFolderWrite(const std::string& folder);

// Whether a folder's entry is the name the writes above give a temporary
// file that stands for the file `name` in the same folder: a dot, the name,
// the mark ".vantrel-tmp-" and six letters of A-Z, a-z and 0-9
// (".Config.xml.vantrel-tmp-k3Rz9Q"). The mark keeps a player's own copy
// (".Config.xml.backup") from ever being taken for one.
bool IsTemporaryNameOf(std::string_view entry, std::string_view name);

// Removes from the folder (not from folders below it) the temporary files
// that a write killed midway left: regular files named as IsTemporaryNameOf
// says for one of `names` or for the scratch file of ProbeFolderWrite. A
// link, a folder, or a name off the pattern by a letter stays. A write of
// another process into the folder would lose its temporary file, so only
// the folder's one user calls this. The count of files removed.
int RemoveLeftoverTemporaries(const std::string& folder, const std::vector<std::string>& names);

// For tests, which run as a user whom no folder refuses: every write of the
// functions above into the folder (or below it) fails with the error, as on
// a read-only file system (EROFS) or a full disk (ENOSPC); so does making a
// folder there (CreateFolder of user_folders.h). The profile
// database's file layer asks InjectedWriteFault as well. An error of 0
// lifts it; one folder at a time.
void InjectWriteFault(const std::string& folder, int error);
// The injected error for a write to the path, 0 for none.
int InjectedWriteFault(const std::string& path);

// Appends the bytes to the file, creating it (mode 0600) when it is missing;
// a symbolic link is followed. When they cannot all be written (disk full,
// file size limit), a regular file is cut back to the size it had before, so
// it holds all of them or none: the log adds one table row at a time, and a
// full disk must leave it ending at its last whole row. Gives the offset
// where they begin (0 for a file that is not a regular one), or nothing when
// they were not written. Not subject to an injected write fault: the log
// goes on beside the saves a test makes fail.
std::optional<uint64_t> AppendWhole(const std::string& path, std::string_view bytes);

// Cuts a regular file that is `size` bytes long back to `new_size` bytes,
// taking away what was appended last. Nothing is cut, and false returned,
// when the file is not a regular one or is not of that size (someone else
// wrote to it since).
bool CutFileBack(const std::string& path, uint64_t size, uint64_t new_size);

// Puts `bytes` in place of the end of a regular file that is `size` bytes
// long, from offset `at` on; they are at least as long as that end, so the
// file only grows and never lacks an end: the log keeps its last rows there
// and adds a late row in front of them. A write that stops short (disk full)
// puts the old end back. Nothing is written, and false returned, when the
// file is not a regular one, is not of that size, or the bytes are shorter.
bool ReplaceFileEnd(const std::string& path, uint64_t size, uint64_t at, std::string_view bytes);

} // namespace platform
