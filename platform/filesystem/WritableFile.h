#pragma once

// Files of the writable folder, for the engine's file layer and the platform stand-ins alike: read only
// when they are regular files (a FIFO, a socket or a device is never waited on), replaced whole (write,
// sync, rename, sync the folder), created private (files 0600, folders 0700 under the umask), and the
// bytes of a damaged file kept beside it. Any thread may call these.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform::filesystem
{

// Opens `path` with the open(2) `flags` when it is, or with O_CREAT becomes, a regular file; a new file
// gets `mode`. Anything else is refused without blocking: a folder with EISDIR, a FIFO, a socket or a
// device with EINVAL. The descriptor is the caller's to close; -1 with errno set on failure.
int openRegularFile(std::string_view path, int flags, unsigned mode = 0600);

enum class ReadStatus
{
    ok,
    missing,
    notRegular, // a folder, a FIFO, a socket or a device is in the file's place
    failed,
};

struct FileRead
{
    ReadStatus status = ReadStatus::missing;
    std::string bytes;
    std::string why; // for the log, when not ok
};

// The whole file, through openRegularFile.
FileRead readRegularFile(std::string_view path);

// Where the helpers say what went wrong or what they repaired: an error when `error`, else a warning.
using FileLog = std::function<void(bool error, const std::string& line)>;

// Replaces the file at `path` with `bytes`, whole or not at all. The bytes go to an exclusive temporary
// file beside it ("<name>.tmp.<pid>.<n>"), are written, flushed to disk and renamed over it; the folder
// is then synced so that the rename lasts. A symbolic link at the path is followed to the file it
// names, which is replaced in its own folder, so the link stays. The file gets mode 0600; with
// `keepMode` a replaced one keeps its read and write bits instead (never an execute bit). Temporaries
// of the same file left by a writer that was killed are removed first. Returns false, logs why and
// leaves the file as it was when anything fails. The folder must exist (see createPrivateFolder).
[[nodiscard]] bool replaceFile(std::string_view path, std::string_view bytes, const FileLog& log = {},
                               bool keepMode = false);

// Creates the folder and its missing parents with mode 0700; true when it is a folder afterwards.
bool createPrivateFolder(std::string_view path);

// The number of a damaged copy's name "<prefix><n>" ("Save.damaged.12"): its decimal digits, without a
// leading zero; empty when the name is not of that form. Numbers have no ceiling, so they stay digits,
// ordered by damagedCopyBelow; nextDamagedCopy is the number one above.
std::string_view damagedCopyNumber(std::string_view name, std::string_view prefix);
bool damagedCopyBelow(const std::string& a, const std::string& b);
std::string nextDamagedCopy(std::string number);

// Copies the bytes of the damaged file at `path` to "<path>.damaged.<n>" beside it, n one above the
// highest kept, unless a copy of the same bytes is there already; only the last three copies stay.
// The copy's path, or empty when none could be written (logged).
std::string keepDamagedCopy(std::string_view path, std::string_view bytes, const FileLog& log = {});
constexpr std::size_t kKeptDamagedCopies = 3;

// The steps of replaceFile, for tests that stop a write at each of them: the temporary holds `bytes`
// (written, then synced), then has been renamed over `target`, then the folder was synced.
enum class WriteStep
{
    written,
    synced,
    renamed,
    folderSynced,
};
struct WriteProgress
{
    WriteStep step;
    const std::string& temporary;
    const std::string& target;
    std::string_view bytes;
};
// Called on the writing thread at each step; empty to stop. Tests only.
void setWriteObserver(std::function<void(const WriteProgress&)> observer);

} // namespace platform::filesystem
