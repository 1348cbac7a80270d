// Limits: at most 40 symbolic links are followed and link texts up to 1 MiB are read; 100 temporary
// names are tried. Writes of one file from several threads each stay whole and the last rename wins.
// Temporaries this process is writing are registered by name while they exist, so a clean-up on another
// thread leaves them alone; a temporary of another process is stale once that process is gone.
#include "platform/filesystem/WritableFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::filesystem
{
namespace
{
constexpr int kMaxLinks = 40;
constexpr std::size_t kMaxLinkText = 1u << 20;
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kNewFolderMode = 0700;
constexpr mode_t kReadWriteBits = 0666;

std::string errorText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

void say(const FileLog& log, bool error, const std::string& line)
{
    if (log)
        log(error, line);
}

// A path cut at its last '/': the folder ("." when there is none), the folder with its '/' ("" when
// there is none) and the name.
struct PathParts
{
    std::string folder;
    std::string prefix;
    std::string name;
};

PathParts split(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", "", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The file a write to `path` replaces: symbolic links at the last component are followed, a relative
// link text taken from the link's own folder. Missing files end the walk (the write creates them).
bool followLinks(std::string path, std::string& target, int& error)
{
    for (int hop = 0; hop < kMaxLinks; ++hop)
    {
        struct stat info
        {
        };
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        {
            target = std::move(path);
            return true;
        }
        std::string link(std::max<std::size_t>(static_cast<std::size_t>(info.st_size), 63) + 1, '\0');
        for (;;)
        {
            const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
            if (length < 0)
            {
                error = errno;
                return false;
            }
            if (static_cast<std::size_t>(length) < link.size())
            {
                link.resize(static_cast<std::size_t>(length));
                break;
            }
            if (link.size() > kMaxLinkText)
            {
                error = ENAMETOOLONG;
                return false;
            }
            link.resize(link.size() * 2);
        }
        if (link.empty())
        {
            error = ENOENT;
            return false;
        }
        path = link.front() == '/' ? link : split(path).prefix + link;
    }
    error = ELOOP;
    return false;
}

// Writes every byte, retrying short writes and interruptions; errno tells why it stopped.
bool writeAll(int descriptor, const char* bytes, std::size_t size)
{
    while (size > 0)
    {
        const std::size_t chunk = std::min<std::size_t>(size, 1u << 30);
        const ssize_t written = ::write(descriptor, bytes, chunk);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
        {
            errno = EIO;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// ---- The test observer ---------------------------------------------------------------------------------

std::mutex s_observerMutex;
std::function<void(const WriteProgress&)> s_observer;

void observe(WriteStep step, const std::string& temporary, const std::string& target, std::string_view bytes)
{
    std::function<void(const WriteProgress&)> observer;
    {
        std::lock_guard lock(s_observerMutex);
        observer = s_observer;
    }
    if (observer)
        observer(WriteProgress{step, temporary, target, bytes});
}

// ---- Temporaries ---------------------------------------------------------------------------------------

std::atomic<unsigned long long> s_temporaryCounter{0};

// Names of the temporaries this process is writing now.
struct InFlight
{
    std::mutex mutex;
    std::set<std::string> names;
};

InFlight& inFlight()
{
    static InFlight registry;
    return registry;
}

bool isInFlight(const std::string& name)
{
    InFlight& registry = inFlight();
    std::lock_guard lock(registry.mutex);
    return registry.names.count(name) != 0;
}

// Registers a temporary's name from before it is created until it is renamed or removed.
class InFlightName
{
public:
    explicit InFlightName(std::string name) : _name(std::move(name))
    {
        InFlight& registry = inFlight();
        std::lock_guard lock(registry.mutex);
        registry.names.insert(_name);
    }
    ~InFlightName()
    {
        InFlight& registry = inFlight();
        std::lock_guard lock(registry.mutex);
        registry.names.erase(_name);
    }
    InFlightName(const InFlightName&) = delete;
    InFlightName& operator=(const InFlightName&) = delete;

private:
    std::string _name;
};

// The writer's process id in "<pid>.<n>" (both decimal), or 0 when the text is not of that form.
pid_t temporaryOwner(std::string_view rest)
{
    const std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == rest.size())
        return 0;
    long long pid = 0;
    for (std::size_t i = 0; i < rest.size(); ++i)
    {
        const char c = rest[i];
        if (i == dot)
            continue;
        if (c < '0' || c > '9')
            return 0;
        if (i < dot)
        {
            pid = pid * 10 + (c - '0');
            if (pid > INT_MAX)
                return 0;
        }
    }
    return static_cast<pid_t>(pid);
}

bool isStale(pid_t owner, const std::string& name)
{
    if (owner <= 0)
        return false;
    // A temporary named with this process's id is either being written now or was left by an earlier
    // process that had the same id.
    if (owner == ::getpid())
        return !isInFlight(name);
    return ::kill(owner, 0) == -1 && errno == ESRCH;
}

// Removes the temporaries of `parts.name` whose writers are gone.
void removeStaleTemporaries(const PathParts& parts, const FileLog& log)
{
    DIR* folder = ::opendir(parts.folder.c_str());
    if (folder == nullptr)
        return; // the write itself reports a folder that cannot be used
    const std::string prefix = parts.name + ".tmp.";
    std::size_t removed = 0;
    long long bytes = 0;
    while (const dirent* entry = ::readdir(folder))
    {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (!isStale(temporaryOwner(std::string_view(name).substr(prefix.size())), name))
            continue;
        struct stat info
        {
        };
        if (::fstatat(::dirfd(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        if (::unlinkat(::dirfd(folder), name.c_str(), 0) == 0)
        {
            ++removed;
            bytes += static_cast<long long>(info.st_size);
        }
    }
    ::closedir(folder);
    if (removed > 0)
        say(log, false,
            "removed " + std::to_string(removed) +
                (removed == 1 ? " stale temporary of " : " stale temporaries of ") + parts.prefix +
                parts.name + " (" + std::to_string(bytes) + " bytes)");
}

void syncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor != -1)
    {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// ---- Damaged copies ------------------------------------------------------------------------------------

} // namespace

int openRegularFile(std::string_view path, int flags, unsigned mode)
{
    const std::string text(path);
    if (text.empty() || text.find('\0') != std::string::npos)
    {
        errno = ENOENT;
        return -1;
    }
    // Without blocking, so that a FIFO without a writer (or a reader) cannot hold the open.
    const int descriptor = ::open(text.c_str(), flags | O_CLOEXEC | O_NONBLOCK, static_cast<mode_t>(mode));
    if (descriptor == -1)
    {
        // A socket (or a FIFO without a reader for a write) refuses the open itself: say what is there.
        const int error = errno;
        struct stat info
        {
        };
        errno = ::stat(text.c_str(), &info) != 0 || S_ISREG(info.st_mode) ? error
                : S_ISDIR(info.st_mode)                                   ? EISDIR
                                                                          : EINVAL;
        return -1;
    }
    struct stat info
    {
    };
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    if (const int status = ::fcntl(descriptor, F_GETFL); status != -1)
        (void)::fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK); // regular files ignore it anyway
    return descriptor;
}

FileRead readRegularFile(std::string_view path)
{
    FileRead read;
    const int descriptor = openRegularFile(path, O_RDONLY);
    if (descriptor == -1)
    {
        const int error = errno;
        read.status = error == ENOENT                      ? ReadStatus::missing
                      : error == EISDIR || error == EINVAL ? ReadStatus::notRegular
                                                           : ReadStatus::failed;
        read.why = read.status == ReadStatus::notRegular ? "something that is not a file is in its place"
                                                         : errorText(error);
        return read;
    }
    char buffer[1 << 14];
    for (;;)
    {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            read.status = ReadStatus::failed;
            read.why = errorText(errno);
            read.bytes.clear();
            break;
        }
        if (count == 0)
        {
            read.status = ReadStatus::ok;
            break;
        }
        read.bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return read;
}

bool replaceFile(std::string_view path, std::string_view bytes, const FileLog& log, bool keepMode)
{
    if (path.empty() || path.find('\0') != std::string_view::npos || path.back() == '/')
    {
        say(log, false, "refused a write to \"" + std::string(path.substr(0, 256)) + "\": not a file path");
        return false;
    }
    const std::string requested(path);
    std::string target;
    int error = 0;
    if (!followLinks(requested, target, error))
    {
        say(log, false, "cannot write " + requested + ": " + errorText(error));
        return false;
    }
    const PathParts parts = split(target);
    if (parts.name.empty())
    {
        say(log, false, "cannot write " + requested + ": the link names a folder");
        return false;
    }

    // A file replaced may keep its read and write bits; a new one is its owner's alone.
    mode_t keptMode = 0;
    struct stat existing
    {
    };
    if (::stat(target.c_str(), &existing) == 0)
    {
        if (S_ISDIR(existing.st_mode))
        {
            say(log, false, "cannot write " + target + ": a folder is in the way");
            return false;
        }
        if (keepMode && S_ISREG(existing.st_mode))
            keptMode = existing.st_mode & kReadWriteBits;
    }

    removeStaleTemporaries(parts, log);

    std::string temporary;
    std::optional<InFlightName> registration;
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor == -1; ++attempt)
    {
        const std::string name = parts.name + ".tmp." + std::to_string(::getpid()) + "." +
                                 std::to_string(s_temporaryCounter.fetch_add(1));
        registration.emplace(name);
        temporary = parts.prefix + name;
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (descriptor == -1)
        {
            error = errno;
            registration.reset();
            if (error != EEXIST)
            {
                say(log, false, "cannot write " + target + ": " + errorText(error));
                return false;
            }
        }
    }
    if (descriptor == -1)
    {
        say(log, false, "cannot write " + target + ": no free temporary name");
        return false;
    }

    if (keptMode != 0)
        (void)::fchmod(descriptor, keptMode); // on failure the new file stays private
    bool ok = writeAll(descriptor, bytes.data(), bytes.size());
    error = ok ? 0 : errno;
    if (ok)
        observe(WriteStep::written, temporary, target, bytes);
    if (ok && ::fsync(descriptor) != 0)
    {
        ok = false;
        error = errno;
    }
    if (ok)
        observe(WriteStep::synced, temporary, target, bytes);
    if (::close(descriptor) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0)
    {
        ok = false;
        error = errno;
    }
    if (!ok)
    {
        ::unlink(temporary.c_str());
        say(log, true, "writing " + target + " failed: " + errorText(error) + "; it is unchanged");
        return false;
    }
    observe(WriteStep::renamed, temporary, target, bytes);
    syncFolder(parts.folder);
    observe(WriteStep::folderSynced, temporary, target, bytes);
    return true;
}

bool createPrivateFolder(std::string_view path)
{
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return false;
    const std::string full(path);
    for (std::size_t i = 1; i <= full.size(); ++i)
    {
        if (i != full.size() && full[i] != '/')
            continue;
        const std::string prefix = full.substr(0, i);
        if (::mkdir(prefix.c_str(), kNewFolderMode) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info
    {
    };
    return ::stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string_view damagedCopyNumber(std::string_view name, std::string_view prefix)
{
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
        return {};
    const std::string_view digits = name.substr(prefix.size());
    if (digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return digits;
}

bool damagedCopyBelow(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string nextDamagedCopy(std::string number)
{
    for (auto digit = number.rbegin(); digit != number.rend(); ++digit)
    {
        if (*digit != '9')
        {
            ++*digit;
            return number;
        }
        *digit = '0';
    }
    return '1' + number;
}
std::string keepDamagedCopy(std::string_view path, std::string_view bytes, const FileLog& log)
{
    const PathParts parts = split(std::string(path));
    const std::string prefix = parts.name + ".damaged.";
    std::vector<std::string> numbers;
    if (DIR* folder = ::opendir(parts.folder.c_str()))
    {
        while (const dirent* entry = ::readdir(folder))
        {
            const std::string_view number = damagedCopyNumber(entry->d_name, prefix);
            if (!number.empty())
                numbers.emplace_back(number);
        }
        ::closedir(folder);
    }
    std::sort(numbers.begin(), numbers.end(), damagedCopyBelow);
    const auto copyPath = [&](const std::string& number) { return parts.prefix + prefix + number; };
    // The same damaged bytes read again (a start that ended before its first write) keep their copy.
    for (const std::string& number : numbers)
    {
        const FileRead kept = readRegularFile(copyPath(number));
        if (kept.status == ReadStatus::ok && kept.bytes == bytes)
            return copyPath(number);
    }
    const std::string next = numbers.empty() ? std::string("1") : nextDamagedCopy(numbers.back());
    if (!replaceFile(copyPath(next), bytes, log))
        return {};
    numbers.push_back(next);
    for (std::size_t i = 0; i + kKeptDamagedCopies < numbers.size(); ++i)
        (void)::unlink(copyPath(numbers[i]).c_str());
    return copyPath(next);
}

void setWriteObserver(std::function<void(const WriteProgress&)> observer)
{
    std::lock_guard lock(s_observerMutex);
    s_observer = std::move(observer);
}

} // namespace platform::filesystem
