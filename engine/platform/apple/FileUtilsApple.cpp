/*
 * Serves file lookups from two places: paths that start with '/' go to the file system, while
 * relative ones are searched in the bundle through pathForResource. The shared instance is made on
 * the first getInstance call and init must succeed before callers get it. Directories are created
 * directly, but removed by a tree walk that hands each entry to a callback.
 */
#include "engine/platform/apple/FileUtilsApple.h"

#include "engine/base/Log.h"
#include "platform/filesystem/Bundle.h"

#include <cstdio>
#include <ftw.h>

namespace kiln
{
namespace
{
// A non-zero result ends the nftw walk and becomes its return value, so removeDirectory answers
// false while entries visited earlier are already gone.
int removeLoggedEntry(const char* path, const struct stat*, int, struct FTW*)
{
    if (std::remove(path) != 0)
    {
        log("Fail to remove: {} ", path);
        return -1;
    }
    return 0;
}
} // namespace

FileUtils* FileUtils::getInstance()
{
    if (s_sharedFileUtils == nullptr)
    {
        s_sharedFileUtils = new FileUtilsApple();
        if (!s_sharedFileUtils->init())
        {
            // Clearing the pointer makes this call return null and lets the next one try again.
            delete s_sharedFileUtils;
            s_sharedFileUtils = nullptr;
        }
    }
    return s_sharedFileUtils;
}

FileUtilsApple::FileUtilsApple() = default;
FileUtilsApple::~FileUtilsApple() = default;

std::string FileUtilsApple::getWritablePath() const
{
    return getPlatformWritablePath();
}

std::string FileUtilsApple::getPlatformWritablePath() const
{
    std::string stored = storedWritablePath();
    if (!stored.empty())
        return stored;
    return platform::filesystem::documentsDirectory() + "/";
}

bool FileUtilsApple::createDirectory(std::string_view dirPath) const
{
    if (isDirectoryExist(dirPath))
        return true;
    return platform::filesystem::createDirectoryAtPath(dirPath);
}

bool FileUtilsApple::removeDirectory(std::string_view dirPath) const
{
    // An embedded null would end the path early at c_str(): "a\0b" would remove "a".
    if (dirPath.empty() || dirPath.find('\0') != std::string_view::npos)
        return false;
    const std::string path(dirPath);
    // FTW_DEPTH visits contents before their directory, which must be empty to be removed;
    // FTW_PHYS removes symbolic links without following them.
    return ::nftw(path.c_str(), removeLoggedEntry, 64, FTW_DEPTH | FTW_PHYS) == 0;
}

bool FileUtilsApple::platformFileExists(std::string_view path) const
{
    if (path.empty())
        return false;
    if (path[0] == '/')
        return platform::filesystem::fileExistsAtPath(path);
    // "fonts/a.ttf" splits into "fonts/" and "a.ttf"; without a slash the directory stays empty.
    const std::size_t slash = path.rfind('/');
    const std::string_view directory =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return !platform::filesystem::pathForResource(file, {}, directory).empty();
}

std::string FileUtilsApple::joinSearchPathForDirectory(std::string_view dirPath,
                                                       std::string_view searchPath) const
{
    std::string joined(searchPath);
    joined.append(dirPath);
    if (!joined.empty() && joined.back() == '/')
        joined.pop_back();
    if (!joined.empty() && joined[0] == '/')
    {
        bool isDirectory = false;
        return platform::filesystem::fileExistsAtPath(joined, &isDirectory) && isDirectory ? joined
                                                                                           : std::string();
    }
    return platform::filesystem::pathForResource(joined, {}, {});
}

std::string FileUtilsApple::findInDirectory(std::string_view dirPath, std::string_view filename) const
{
    if (!dirPath.empty() && dirPath[0] == '/')
    {
        // No separator is added, so dirPath must end with '/'.
        std::string candidate(dirPath);
        candidate.append(filename);
        return platform::filesystem::fileExistsAtPath(candidate) ? candidate : std::string();
    }
    return platform::filesystem::pathForResource(filename, {}, dirPath);
}

} // namespace kiln
