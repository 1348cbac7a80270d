// The file layer: search paths and the full-path cache, whole-file reads and writes, directories,
// listing and streams. The caches are guarded by one recursive lock; any thread may read and write
// files. Paths holding a NUL byte name no file.

#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kiln
{
namespace
{
// Atomic because the static accessors below read and set it without taking a lock.
std::atomic<bool> s_missingFileNotice{true};

// A NUL-terminated copy of a path; empty when the path holds a NUL byte (no file has such a name).
bool toCPath(std::string_view path, std::string& out)
{
    // The C calls stop at the first NUL, so "a.txt\0.png" would otherwise act on a.txt, a file the
    // caller did not name.
    if (path.find('\0') != std::string_view::npos)
        return false;
    out.assign(path);
    return true;
}

// Follows symbolic links, so `info` describes the target. `info` holds meaningful values only when
// this returns true.
bool statPath(std::string_view path, struct stat& info)
{
    std::string text;
    if (path.empty() || !toCPath(path, text))
        return false;
    return ::stat(text.c_str(), &info) == 0;
}

// Repeated "/" collapsed to one; a leading "//" followed by a name stays.
std::string collapseSlashes(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    std::size_t i = 0;
    // A path of exactly "//" fails the size test and three leading slashes fail the last one, so
    // both collapse to one slash. "//host//a" becomes "//host/a", and "///a" becomes "/a".
    if (path.size() > 2 && path[0] == '/' && path[1] == '/' && path[2] != '/')
    {
        out = "//";
        i = 2;
    }
    for (; i < path.size(); ++i)
    {
        if (path[i] == '/' && !out.empty() && out.back() == '/')
            continue;
        out.push_back(path[i]);
    }
    return out;
}

// An empty path becomes "/".
std::string withTrailingSlash(std::string_view path)
{
    std::string out(path);
    if (out.empty() || out.back() != '/')
        out.push_back('/');
    return out;
}

// The cached full path of `name`, or the first non-empty candidate of the search paths (then cached).
template <class Cache, class Candidate>
std::string resolveThroughCache(Cache& cache, const std::vector<std::string>& searchPaths,
                                std::string_view name, Candidate candidateIn)
{
    // The name is the key exactly as given, so "img" and "img/" take separate entries. The caller
    // must hold _mutex, since both the cache and the list are used here unguarded.
    const std::string key(name);
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    // The order of the search paths is the priority: the first one that yields a candidate wins
    // and later ones are not tried.
    for (const std::string& searchPath : searchPaths)
    {
        std::string full = candidateIn(searchPath);
        if (!full.empty())
        {
            // Hits alone are stored. A name that was not found is searched again next time, so a
            // file created later is picked up, while a stored path is returned without looking at
            // the disk until the caches are cleared.
            cache.insert_or_assign(key, full);
            return full;
        }
    }
    (void)FileUtils::isMissingFileNotice();
    return {};
}

// The nftw callback of removeDirectory. A non-zero return ends the walk, so the first entry that
// cannot be removed stops the whole removal, and what was deleted before it stays deleted.
int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    if (::remove(path) != 0)
    {
        // As perror words it, through the log.
        const int error = errno;
        log("{}: {}", path, std::generic_category().message(error));
        return -1;
    }
    return 0;
}

// Lists one directory; `recursive` walks the tree depth-first, a directory before its entries.
void listDirectory(const std::string& directory, bool recursive, std::vector<std::string>& out, int depth)
{
    // Deep trees end here rather than exhaust the stack or the descriptors.
    if (depth > 256)
        return;
    // The handle stays open while subdirectories are walked, so a walk holds one descriptor for
    // each level it is in. That is what the depth limit bounds: depths 0 to 256 are read, and a
    // directory at depth 257 is listed by its parent but not entered.
    DIR* handle = ::opendir(directory.c_str());
    if (handle == nullptr)
        return; // an unreadable directory contributes nothing
    const std::string prefix = directory.back() == '/' ? directory : directory + "/";
    while (const dirent* entry = ::readdir(handle))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string full = prefix + name;
        // stat follows links, so a link to a file or a directory is listed as what it points to.
        // FIFOs, sockets and devices match neither branch below and are left out.
        struct stat target
        {
        };
        if (::stat(full.c_str(), &target) != 0)
            continue; // a dangling link, or an entry gone meanwhile
        if (S_ISDIR(target.st_mode))
        {
            // The trailing slash is how a caller tells a directory from a file in the results.
            // With a/b.txt under /r, a recursive walk gives "/r/a/" and then "/r/a/b.txt";
            // siblings come in readdir order, unsorted.
            out.push_back(full + "/");
            struct stat self
            {
            };
            // A second look without following the link. Linked directories are listed but not
            // entered, otherwise a link to a parent would make the walk go round in a loop.
            const bool isLink = ::lstat(full.c_str(), &self) == 0 && S_ISLNK(self.st_mode);
            if (recursive && !isLink)
                listDirectory(full, true, out, depth + 1);
        }
        else if (S_ISREG(target.st_mode))
            out.push_back(full);
    }
    ::closedir(handle);
}
} // namespace

FileUtils* FileUtils::s_sharedFileUtils = nullptr;

// Deleting null does nothing, and the pointer is reset, so a second call is harmless. No lock is
// taken here.
void FileUtils::destroyInstance()
{
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

void FileUtils::setMissingFileNotice(bool notice)
{
    s_missingFileNotice = notice;
}

bool FileUtils::isMissingFileNotice()
{
    return s_missingFileNotice;
}

FileUtils::FileUtils()
{
    // The maps grow once they are half full, trading memory for shorter probe sequences on lookup.
    _fullPathCache.max_load_factor(0.5f);
    _fullPathCacheDir.max_load_factor(0.5f);
}

FileUtils::~FileUtils() = default;

// Copies the default root as it stands now: a later setDefaultResourceRootPath does not change
// this entry. Each call appends one more entry.
bool FileUtils::init()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _searchPathArray.push_back(_defaultResRootPath);
    return true;
}

void FileUtils::clearPathCaches()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _fullPathCache.clear();
    _fullPathCacheDir.clear();
}

// The read status is dropped, so a missing file and an empty one both give an empty string. A
// caller that must tell them apart uses readFileInto.
std::string FileUtils::getStringFromFile(std::string_view filename) const
{
    std::string text;
    ResizableBufferAdapter<std::string> buffer(&text);
    // What was read: the whole file, a short read's part, or nothing.
    (void)readFileInto(filename, &buffer);
    return text;
}

Data FileUtils::getDataFromFile(std::string_view filename) const
{
    Data data;
    ResizableBufferAdapter<Data> buffer(&data);
    (void)readFileInto(filename, &buffer);
    return data;
}

// Resolves the name, sizes the buffer to the file and fills it in a loop. On the statuses returned
// before the resize the buffer is left as it was; on ReadShort it is cut to the bytes that
// arrived.
FileUtils::ReadStatus FileUtils::readFileInto(std::string_view filename, ResizableBuffer* buffer) const
{
    if (filename.empty())
        return ReadEmptyName;
    if (buffer == nullptr)
        return ReadOpenFailed;
    const std::string path = fullPathForFilename(filename);
    std::unique_ptr<FileStream> stream = openFileStream(path, FileStream::Mode::READ);
    if (!stream)
        return ReadOpenFailed;
    const long long size = stream->size();
    if (size < 0)
        return ReadSizeUnknown;
    const auto wanted = static_cast<std::size_t>(size);
    // The size is taken once. A file that grows during the read is cut at that size, and one that
    // shrinks ends as ReadShort. An empty file skips the loop and gives ReadOk.
    buffer->resize(wanted);
    // When the buffer could not grow, only what fits is read: never past its end.
    const std::size_t room = std::min(wanted, buffer->size());
    stream->seek(0, SEEK_SET);
    std::size_t total = 0;
    auto* bytes = static_cast<unsigned char*>(buffer->data());
    while (total < room)
    {
        const std::size_t left = room - total;
        // read returns its count as a signed 32-bit number, so a request must stay below 2^31.
        // With chunks of at most 2^30 bytes, a 2.5 GiB file takes at least three reads: 1 GiB, 1
        // GiB and 0.5 GiB.
        const auto chunk = static_cast<std::uint32_t>(std::min<std::size_t>(left, 1u << 30));
        const std::int32_t count = stream->read(bytes + total, chunk);
        // Zero is the end of the file and a negative count an error. Both end the loop, and the
        // comparison of `total` with `wanted` decides the status.
        if (count <= 0)
            break;
        total += static_cast<std::size_t>(count);
    }
    // Compared with `wanted`, not `room`, so a buffer that could not grow also reports ReadShort
    // even when it was filled to its end.
    if (total < wanted)
    {
        buffer->resize(total);
        return ReadShort;
    }
    return ReadOk;
}

std::string FileUtils::fullPathForFilename(std::string_view filename) const
{
    if (filename.empty())
        return {};
    // An absolute path comes back as given, with no check that it exists and no cache entry. A
    // non-empty result therefore proves a file was found only for relative names.
    if (isAbsolutePath(filename))
        return std::string(filename);

    // Held while the candidates are tried, which calls virtual methods. The mutex is recursive, so
    // an override may call back into a locking method on the same thread without deadlock.
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return resolveThroughCache(_fullPathCache, _searchPathArray, filename,
                               [&](const std::string& searchPath)
                               { return joinSearchPath(filename, searchPath); });
}

// The counterpart of fullPathForFilename for directories. It has its own cache because one name
// can be a file under one search path and a directory under another.
std::string FileUtils::fullPathForDirectory(std::string_view dirPath) const
{
    if (dirPath.empty())
        return {};
    if (isAbsolutePath(dirPath))
        return std::string(dirPath);

    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return resolveThroughCache(_fullPathCacheDir, _searchPathArray, dirPath,
                               [&](const std::string& searchPath)
                               {
                                   // The join merely concatenates, so existence is checked here.
                                   // "img" under "/res/" becomes "/res/img/"; when that is no
                                   // directory the candidate is cleared, which makes the search go
                                   // on to the next path.
                                   std::string candidate =
                                       joinSearchPathForDirectory(withTrailingSlash(dirPath), searchPath);
                                   if (!candidate.empty() && !platformDirectoryExists(candidate))
                                       candidate.clear();
                                   return candidate;
                               });
}

// Puts `filename` in the directory of `relativeFile`: "bg.png" relative to "ui/menu.plist" gives
// "ui/bg.png". This is pure text work; the disk is not consulted and ".." is not folded.
std::string FileUtils::resolveRelativeTo(std::string_view filename, std::string_view relativeFile) const
{
    const std::size_t slash = relativeFile.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(filename);
    std::string out(relativeFile.substr(0, slash + 1));
    out.append(filename);
    return out;
}

std::string FileUtils::resolveEntry(std::string_view path) const
{
    // The root is joined without a separator, so it has to end in "/": "/res/" and "hd" give
    // "/res/hd/". An empty path yields the root unchanged.
    std::string entry = isAbsolutePath(path) ? std::string(path) : _defaultResRootPath + std::string(path);
    if (!path.empty() && path.back() != '/')
        entry.push_back('/');
    return entry;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // The caller may pass _originalSearchPaths itself to rebuild the resolved list, for instance
    // after the default root changed; the copy is then skipped.
    if (&searchPaths != &_originalSearchPaths)
        _originalSearchPaths = searchPaths;
    // Cached paths were found under the old order and could now point to a file that a different
    // search path should supply.
    _fullPathCache.clear();
    _fullPathCacheDir.clear();
    _searchPathArray.clear();
    bool hasDefaultRoot = false;
    for (const std::string& path : _originalSearchPaths)
    {
        // Compares the text as given, before resolving. If the root is not named explicitly it is
        // appended last, as the fallback: {"hd"} with root "/res/" gives "/res/hd/", "/res/".
        if (path == _defaultResRootPath)
            hasDefaultRoot = true;
        _searchPathArray.push_back(resolveEntry(path));
    }
    if (!hasDefaultRoot)
        _searchPathArray.push_back(_defaultResRootPath);
}

// Records the path twice, as given and resolved, so that a later rebuild from the originals keeps
// it. At the back it is searched after the entries already present, including the default root if
// that is there.
void FileUtils::addSearchPath(std::string_view path, bool front)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    std::string entry = resolveEntry(path);
    if (front)
    {
        _originalSearchPaths.insert(_originalSearchPaths.begin(), std::string(path));
        _searchPathArray.insert(_searchPathArray.begin(), std::move(entry));
    }
    else
    {
        _originalSearchPaths.emplace_back(path);
        _searchPathArray.push_back(std::move(entry));
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // The copy is made before the lock is released, so the caller can iterate it while other
    // threads change the list.
    return _searchPathArray;
}

std::vector<std::string> FileUtils::getOriginalSearchPaths() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _originalSearchPaths;
}

std::string FileUtils::getDefaultResourceRootPath() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _defaultResRootPath;
}

void FileUtils::setDefaultResourceRootPath(std::string_view path)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _defaultResRootPath.assign(path);
}

void FileUtils::setWritablePath(std::string_view writablePath)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _writablePath.assign(writablePath);
}

std::string FileUtils::storedWritablePath() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _writablePath;
}

bool FileUtils::isFileExist(std::string_view filename) const
{
    if (filename.empty())
        return false;
    if (isAbsolutePath(filename))
        return platformFileExists(filename);
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isRegularFile(std::string_view filename) const
{
    if (filename.empty() || filename.find('\0') != std::string_view::npos)
        return false;
    // The resolved path may name something other than a regular file, since platformFileExists
    // decides what counts as found. The stat below settles it.
    const std::string path = isAbsolutePath(filename) ? std::string(filename) : fullPathForFilename(filename);
    struct stat info
    {
    };
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileUtils::isDirectoryExist(std::string_view dirPath) const
{
    if (dirPath.empty())
        return false;
    if (isAbsolutePath(dirPath))
        return platformDirectoryExists(dirPath);
    return !fullPathForDirectory(dirPath).empty();
}

bool FileUtils::isAbsolutePath(std::string_view path) const
{
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::getFileExtension(std::string_view filePath) const
{
    const std::size_t dot = filePath.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    std::string out(filePath.substr(dot));
    // tolower is undefined for negative values other than EOF, hence the unsigned cast for bytes
    // above 127. The dot is kept: "a.tar.GZ" gives ".gz".
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool FileUtils::platformDirectoryExists(std::string_view path) const
{
    struct stat info
    {
    };
    return statPath(path, info) && S_ISDIR(info.st_mode);
}

std::unique_ptr<FileStream> FileUtils::openFileStream(std::string_view filePath, FileStream::Mode mode) const
{
    // Opened on the stack first, so that a failed open returns null without a heap allocation.
    PosixFileStream stream;
    if (!stream.open(filePath, mode))
        return nullptr;
    return std::make_unique<PosixFileStream>(std::move(stream));
}

// Moves the directory part of the name over to the search path, so findInDirectory gets a bare
// file name: "ui/btn.png" under "/res/" is looked up as "btn.png" in "/res/ui/".
std::string FileUtils::joinSearchPath(std::string_view filename, std::string_view searchPath) const
{
    const std::size_t slash = filename.rfind('/');
    std::string directory(searchPath);
    std::string_view file = filename;
    if (slash != std::string_view::npos)
    {
        directory.append(filename.substr(0, slash + 1));
        file = filename.substr(slash + 1);
    }
    return findInDirectory(directory, file);
}

std::string FileUtils::joinSearchPathForDirectory(std::string_view dirPath, std::string_view searchPath) const
{
    std::string out(searchPath);
    out.append(dirPath);
    return out;
}

std::string FileUtils::findInDirectory(std::string_view dirPath, std::string_view filename) const
{
    std::string candidate(dirPath);
    if (!candidate.empty() && candidate.back() != '/')
        candidate.push_back('/');
    candidate.append(filename);
    // The empty string means "not here" and lets resolveThroughCache try the next search path.
    return platformFileExists(candidate) ? candidate : std::string();
}

// Writing, directories and listing.

bool FileUtils::writeStringToFile(std::string_view text, std::string_view fullPath) const
{
    return replaceFileAtomically(fullPath, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

bool FileUtils::writeDataToFile(const Data& data, std::string_view fullPath) const
{
    // Null bytes or a negative size count as zero, so the cast below cannot turn -1 into a huge
    // length.
    const long long size = data.getBytes() == nullptr ? 0 : std::max(0LL, data.getSize());
    return replaceFileAtomically(fullPath, data.getBytes(), static_cast<std::size_t>(size));
}

// The path is used as given, without the search paths, so a relative one is taken from the working
// directory. remove also deletes an empty directory.
bool FileUtils::removeFile(std::string_view filepath) const
{
    std::string path;
    if (filepath.empty() || !toCPath(filepath, path))
        return false;
    return std::remove(path.c_str()) == 0;
}

// The parts are concatenated without a separator, so `path` must end in "/": "/w/" and "a" give
// "/w/a", but "/w" gives "/wa".
bool FileUtils::renameFile(std::string_view path, std::string_view oldname, std::string_view name) const
{
    std::string oldPath(path);
    oldPath.append(oldname);
    std::string newPath(path);
    newPath.append(name);
    return renameFile(std::string_view(oldPath), std::string_view(newPath));
}

bool FileUtils::renameFile(std::string_view oldfullpath, std::string_view newfullpath) const
{
    std::string from;
    std::string to;
    if (oldfullpath.empty() || newfullpath.empty() || !toCPath(oldfullpath, from) ||
        !toCPath(newfullpath, to))
        return false;
    // An existing file at the new path is replaced. A rename across file systems fails, as rename
    // does not copy.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

long long FileUtils::getFileSize(std::string_view filepath) const
{
    // An absolute path skips the search and goes straight to stat. An empty name counts as
    // unresolved and gives 0.
    std::string path(filepath);
    if (!isAbsolutePath(filepath))
    {
        path = fullPathForFilename(filepath);
        if (path.empty())
            return 0;
    }
    struct stat info
    {
    };
    if (!statPath(path, info))
        return -1;
    return static_cast<long long>(info.st_size);
}

bool FileUtils::createDirectory(std::string_view dirPath) const
{
    if (isDirectoryExist(dirPath))
        return true;
    if (dirPath.find('\0') != std::string_view::npos)
        return false;
    // Each component keeps its trailing separator; a doubled separator is a component of its own.
    std::vector<std::string> components;
    std::string current;
    for (char c : dirPath)
    {
        current.push_back(c);
        if (c == '/' || c == '\\')
        {
            components.push_back(current);
            current.clear();
        }
    }
    if (!current.empty())
        components.push_back(current);

    // The prefix grows by one component at a time, so parents are made before children: "/a/b"
    // tries "/", "/a/" and "/a/b". A failure midway leaves the directories already made.
    std::string prefix;
    for (const std::string& component : components)
    {
        prefix += component;
        if (DIR* handle = ::opendir(prefix.c_str()))
        {
            ::closedir(handle);
            continue;
        }
        // EEXIST is accepted because another thread or process may create the directory between
        // opendir and mkdir, and because opendir also fails on an existing directory that may not
        // be read. The mode is narrowed by the process umask.
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool FileUtils::removeDirectory(std::string_view dirPath) const
{
    std::string path;
    if (dirPath.empty() || !toCPath(dirPath, path))
        return false;
    // FTW_DEPTH visits the contents before their directory, which must be empty to be removed.
    // FTW_PHYS does not follow links, so a link is deleted and its target is left alone. 64 caps
    // the descriptors the walk keeps open.
    return ::nftw(path.c_str(), removeEntry, 64, FTW_DEPTH | FTW_PHYS) == 0;
}

std::vector<std::string> FileUtils::listFiles(std::string_view dirPath) const
{
    std::vector<std::string> files;
    // The directory becomes the prefix of every result, so doubled slashes are removed first.
    const std::string directory = collapseSlashes(fullPathForDirectory(dirPath));
    // An absolute path has not been checked by fullPathForDirectory, hence the existence test. The
    // empty test also protects listDirectory, which looks at the last character.
    if (directory.empty() || !platformDirectoryExists(directory))
        return files;
    listDirectory(directory, false, files, 0);
    return files;
}

// Appends to `files` without clearing it, so several trees can be gathered in one list.
void FileUtils::listFilesRecursively(std::string_view dirPath, std::vector<std::string>* files) const
{
    if (files == nullptr)
        return;
    const std::string directory = collapseSlashes(fullPathForDirectory(dirPath));
    if (directory.empty() || !platformDirectoryExists(directory))
        return;
    listDirectory(directory, true, *files, 0);
}

} // namespace kiln
