/*
 * Works out where the bundle, documents and caches folders are and looks up resources in the
 * bundle. Each getter goes through its choices again on every call: the path set, then the
 * environment, then a fallback, so a later change to either source takes effect at once. The paths
 * set are shared between threads under one mutex. The documents and caches folders are created as
 * they are asked for, while the bundle's folder is only named.
 */
#include "platform/filesystem/Bundle.h"

#include "platform/filesystem/WritableFile.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::filesystem
{
namespace
{
std::mutex s_mutex;
std::string s_resourceRoot;
std::string s_documents;
std::string s_caches;

std::string currentFolder()
{
    std::string buffer(4096, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr)
        return ".";
    // On success getcwd has written a terminating NUL, so the search finds one and the padding
    // after the path goes.
    buffer.resize(buffer.find('\0'));
    return buffer;
}

std::string absolute(std::string path)
{
    if (path.empty() || path[0] != '/')
        path = currentFolder() + "/" + path;
    // The size check keeps the root folder: "/data//" becomes "/data", but "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string fromEnvironment(const char* name)
{
    // An unset variable and an empty one look the same to the callers, so both lead on to the next
    // choice.
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool hasNul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}
} // namespace

std::string resourceRoot()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    // Works on a copy: the stored path stays empty, so the environment is asked again on the next
    // call.
    std::string root = s_resourceRoot;
    if (root.empty())
        root = fromEnvironment("VELMORA_RESOURCE_ROOT");
    if (root.empty())
        root = "Resources";
    return absolute(root);
}

void setResourceRoot(std::string_view path)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_resourceRoot.assign(path);
}

namespace
{
std::string readLocked(const std::string& value)
{
    // The callers pass the shared string by reference, so it is first read here, under the lock.
    // The copy lets the slower folder work run without the mutex.
    std::lock_guard<std::mutex> lock(s_mutex);
    return value;
}

void assignLocked(std::string& value, std::string_view path)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    value.assign(path);
}

// The folder set, else the first of the variable, $<xdg>/velmora (absolute only) and $HOME/<home>, else
// `fallback` in the current folder; created when missing.
std::string userFolder(const std::string& set, const char* variable, const char* xdg, const char* home,
                       const char* fallback)
{
    std::string folder = set;
    if (folder.empty())
        folder = fromEnvironment(variable);
    if (folder.empty())
    {
        const std::string base = fromEnvironment(xdg);
        if (!base.empty() && base[0] == '/')
            folder = base + "/velmora";
    }
    if (folder.empty())
    {
        const std::string user = fromEnvironment("HOME");
        if (!user.empty())
            folder = user + home;
    }
    if (folder.empty())
        folder = fallback;
    folder = absolute(folder);
    // Done on every call, so a folder removed while the program runs is made again.
    createDirectoryAtPath(folder);
    return folder;
}
} // namespace

std::string documentsDirectory()
{
    return userFolder(readLocked(s_documents), "VELMORA_WRITABLE_PATH", "XDG_DATA_HOME",
                      "/.local/share/velmora", "UserData");
}

void setDocumentsDirectory(std::string_view path)
{
    assignLocked(s_documents, path);
}

std::string cachesDirectory()
{
    return userFolder(readLocked(s_caches), "VELMORA_CACHE_PATH", "XDG_CACHE_HOME", "/.cache/velmora",
                      "Caches");
}

void setCachesDirectory(std::string_view path)
{
    assignLocked(s_caches, path);
}

bool fileExistsAtPath(std::string_view path, bool* isDirectory)
{
    if (isDirectory != nullptr)
        *isDirectory = false;
    // A NUL inside the path would end the C string early, and stat would answer for a shorter
    // path.
    if (path.empty() || hasNul(path))
        return false;
    struct stat info
    {
    };
    // stat follows symbolic links: a link to a folder counts as a folder, and a link whose target
    // is gone counts as nothing there.
    if (::stat(std::string(path).c_str(), &info) != 0)
        return false;
    if (isDirectory != nullptr)
        *isDirectory = S_ISDIR(info.st_mode);
    return true;
}

std::string pathForResource(std::string_view name, std::string_view type, std::string_view directory)
{
    if (name.empty() || hasNul(name) || hasNul(type) || hasNul(directory))
        return {};
    std::string path = resourceRoot();
    path.push_back('/');
    if (!directory.empty())
    {
        // Leading slashes are dropped so that the path has no doubled one: directory "/ui", name
        // "hero" and type "png" give "<root>/ui/hero.png". A directory of "/" alone adds nothing.
        std::size_t start = 0;
        while (start < directory.size() && directory[start] == '/')
            ++start;
        path.append(directory.substr(start));
        if (path.back() != '/')
            path.push_back('/');
    }
    path.append(name);
    if (!type.empty())
    {
        path.push_back('.');
        path.append(type);
    }
    // Only existence is tested, so a folder of that name is returned as well.
    return fileExistsAtPath(path) ? path : std::string();
}

bool createDirectoryAtPath(std::string_view path)
{
    // The writable folder and everything made in it are the owner's alone.
    return !hasNul(path) && createPrivateFolder(path);
}

} // namespace platform::filesystem
