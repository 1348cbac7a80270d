// Atomic whole-file replacement under the file layer's writes.
//
// Limits: at most 40 symbolic links are followed and link texts up to 1 MiB are read; 100 temporary
// names are tried. Any thread may write; writes of one file from several threads each stay whole and
// the last rename wins. Temporaries this process is writing are registered by name while they exist,
// so a clean-up on another thread leaves them alone; a temporary of another process is stale once that
// process is gone.
#include "engine/platform/AtomicFile.h"

#include "engine/base/Log.h"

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

namespace
{
constexpr kiln::Logger logger{"FILE"};
} // namespace

namespace kiln
{
namespace
{
constexpr int kMaxLinks = 40;
constexpr std::size_t kMaxLinkText = 1u << 20;
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kReadWriteBits = 0666;

std::string errorText(int error)
{
    return std::error_code(error, std::generic_category()).message();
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
bool writeAll(int descriptor, const unsigned char* bytes, std::size_t size)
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
void removeStaleTemporaries(const PathParts& parts)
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
        logger.warning("removed {} stale temporar{} of {} ({} bytes)", removed, removed == 1 ? "y" : "ies",
                       parts.prefix + parts.name, bytes);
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
} // namespace

bool replaceFileAtomically(std::string_view path, const unsigned char* bytes, std::size_t size)
{
    KILN_CHECK_RETURN(!path.empty() && path.find('\0') == std::string_view::npos && path.back() != '/', false,
                      logger, "refused a write to \"{}\": not a file path", std::string(path.substr(0, 256)));
    const std::string requested(path);
    std::string target;
    int error = 0;
    KILN_CHECK_RETURN(followLinks(requested, target, error), false, logger, "cannot write {}: {}", requested,
                      errorText(error));
    const PathParts parts = split(target);
    KILN_CHECK_RETURN(!parts.name.empty(), false, logger, "cannot write {}: the link names a folder",
                      requested);

    // A file replaced keeps its read and write bits; a new one is its owner's alone.
    mode_t keptMode = 0;
    struct stat existing
    {
    };
    if (::stat(target.c_str(), &existing) == 0)
    {
        KILN_CHECK_RETURN(!S_ISDIR(existing.st_mode), false, logger,
                          "cannot write {}: a folder is in the way", target);
        if (S_ISREG(existing.st_mode))
            keptMode = existing.st_mode & kReadWriteBits;
    }

    removeStaleTemporaries(parts);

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
            KILN_CHECK_RETURN(error == EEXIST, false, logger, "cannot write {}: {}", target,
                              errorText(error));
        }
    }
    KILN_CHECK_RETURN(descriptor != -1, false, logger, "cannot write {}: no free temporary name", target);

    if (keptMode != 0)
        (void)::fchmod(descriptor, keptMode); // on failure the new file stays private
    bool ok = writeAll(descriptor, bytes, size);
    error = ok ? 0 : errno;
    if (ok && ::fsync(descriptor) != 0)
    {
        ok = false;
        error = errno;
    }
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
        logger.error("writing {} failed: {}; it is unchanged", target, errorText(error));
        return false;
    }
    syncFolder(parts.folder);
    return true;
}

} // namespace kiln
