#pragma once

#include "engine/base/Data.h"
#include "engine/base/Value.h"
#include "engine/platform/FileStream.h"

#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <tsl/robin_map.h>

namespace kiln
{

// The destination of a whole-file read.
class ResizableBuffer
{
public:
    virtual ~ResizableBuffer() = default;
    virtual void resize(std::size_t size) = 0;
    virtual void* data() const = 0;
    virtual std::size_t size() const = 0;
};

template <typename T> class ResizableBufferAdapter;

template <> class ResizableBufferAdapter<std::string> : public ResizableBuffer
{
public:
    explicit ResizableBufferAdapter(std::string* buffer) : _buffer(buffer) {}
    void resize(std::size_t size) override { _buffer->resize(size); }
    void* data() const override { return _buffer->data(); }
    std::size_t size() const override { return _buffer->size(); }

private:
    std::string* _buffer;
};

template <> class ResizableBufferAdapter<Data> : public ResizableBuffer
{
public:
    explicit ResizableBufferAdapter(Data* buffer) : _buffer(buffer) {}
    // Keeps the old size when the memory cannot be had.
    void resize(std::size_t size) override
    {
        if (size <= static_cast<std::size_t>(LLONG_MAX))
            _buffer->resize(static_cast<long long>(size));
    }
    void* data() const override { return _buffer->getBytes(); }
    std::size_t size() const override { return static_cast<std::size_t>(_buffer->getSize()); }

private:
    Data* _buffer;
};

// How a checked property-list read ended.
enum class PlistReadStatus
{
    Ok = 0,         // the whole document parsed, rooted in a container of the kind asked for
    Unreadable = 1, // the name did not resolve, or the file could not be read or was empty
    Malformed = 2,  // the document is damaged (or nested too deeply, or followed by another element
                    // after its root's end); the result holds what came before
    WrongRoot = 3,  // well-formed, but no outermost container of the kind asked for, or values outside it
                    // (an array read as a map, XML that is no property list); the result holds what fit
};

// Why a checked property-list read did not end Ok.
struct PlistReadProblem
{
    std::string reason;    // what was found, for a log line ("NUL byte inside the document")
    long long offset = -1; // the byte where the parser stopped; -1 when the parse itself did not fail
};

// The engine's single entry to the file system: resource names resolved through ordered search paths
// (with a cache of the full paths found), whole-file reads, writes, directories, listing, streams,
// property lists, and asynchronous twins that run on the task pool and answer on the main thread.
class FileUtils
{
public:
    enum ReadStatus
    {
        ReadOk = 0,
        ReadEmptyName = 1,
        ReadOpenFailed = 2,
        ReadShort = 3,
        ReadSizeUnknown = 6,
    };

    // Containers nested deeper than this are not read into property lists nor written out.
    static constexpr int kMaxPlistNesting = 512;

    static FileUtils* getInstance();
    static void destroyInstance();

    static void setMissingFileNotice(bool notice);
    static bool isMissingFileNotice();

    virtual ~FileUtils();

    virtual void clearPathCaches();

    [[nodiscard]] virtual std::string getStringFromFile(std::string_view filename) const;
    virtual void getStringFromFile(std::string_view filename,
                                   std::function<void(std::string)> callback) const;
    [[nodiscard]] virtual Data getDataFromFile(std::string_view filename) const;
    virtual void getDataFromFile(std::string_view filename, std::function<void(Data)> callback) const;
    [[nodiscard]] virtual ReadStatus readFileInto(std::string_view filename, ResizableBuffer* buffer) const;

    virtual std::string fullPathForFilename(std::string_view filename) const;
    virtual std::string resolveRelativeTo(std::string_view filename, std::string_view relativeFile) const;

    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual std::vector<std::string> getSearchPaths() const;
    virtual std::vector<std::string> getOriginalSearchPaths() const;
    // A copy of the full-path cache: requested name to the full path found for it.
    tsl::robin_map<std::string, std::string> getFullPathCache() const
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        return _fullPathCache;
    }

    virtual std::string getWritablePath() const = 0;
    virtual std::string getPlatformWritablePath() const = 0;
    virtual void setWritablePath(std::string_view writablePath);

    [[nodiscard]] virtual ValueMap readValueMapFromFile(std::string_view filename) const;
    [[nodiscard]] virtual ValueMap readValueMapFromData(const char* bytes, std::size_t size) const;
    [[nodiscard]] virtual bool writeToFile(const ValueMap& dict, std::string_view fullPath) const;

    // Writes replace the file whole or not at all, through a symbolic link into the file it names, and
    // never leave it executable (replaceFileAtomically in AtomicFile.h); false, logged, on failure.
    [[nodiscard]] virtual bool writeStringToFile(std::string_view text, std::string_view fullPath) const;
    virtual void writeStringToFile(std::string text, std::string_view fullPath,
                                   std::function<void(bool)> callback) const;
    [[nodiscard]] virtual bool writeDataToFile(const Data& data, std::string_view fullPath) const;
    virtual void writeDataToFile(Data data, std::string_view fullPath,
                                 std::function<void(bool)> callback) const;
    [[nodiscard]] virtual bool writeValueMapToFile(const ValueMap& dict, std::string_view fullPath) const;
    virtual void writeValueMapToFile(ValueMap dict, std::string_view fullPath,
                                     std::function<void(bool)> callback) const;
    [[nodiscard]] virtual bool writeValueVectorToFile(const ValueVector& vector,
                                                      std::string_view fullPath) const;
    virtual void writeValueVectorToFile(ValueVector vector, std::string_view fullPath,
                                        std::function<void(bool)> callback) const;
    [[nodiscard]] virtual ValueVector readValueVectorFromFile(std::string_view filename) const;

    virtual bool isFileExist(std::string_view filename) const;
    virtual void isFileExist(std::string_view filename, std::function<void(bool)> callback) const;
    // True when the name (a full path, or a name found through the search paths) is a regular file,
    // following links: not a folder, a FIFO, a socket or a device.
    virtual bool isRegularFile(std::string_view filename) const;
    virtual std::string getFileExtension(std::string_view filePath) const;
    virtual bool isAbsolutePath(std::string_view path) const;
    virtual bool isDirectoryExist(std::string_view dirPath) const;
    virtual void isDirectoryExist(std::string_view dirPath, std::function<void(bool)> callback) const;
    [[nodiscard]] virtual bool createDirectory(std::string_view dirPath) const;
    virtual void createDirectory(std::string_view dirPath, std::function<void(bool)> callback) const;
    virtual bool removeDirectory(std::string_view dirPath) const;
    virtual void removeDirectory(std::string_view dirPath, std::function<void(bool)> callback) const;
    virtual bool removeFile(std::string_view filepath) const;
    virtual void removeFile(std::string_view filepath, std::function<void(bool)> callback) const;
    virtual bool renameFile(std::string_view path, std::string_view oldname, std::string_view name) const;
    virtual void renameFile(std::string_view path, std::string_view oldname, std::string_view name,
                            std::function<void(bool)> callback) const;
    virtual bool renameFile(std::string_view oldfullpath, std::string_view newfullpath) const;
    virtual void renameFile(std::string_view oldfullpath, std::string_view newfullpath,
                            std::function<void(bool)> callback) const;
    // The size in bytes. The two failure values are this interface's: 0 for a relative name that does
    // not resolve, -1 for a path that cannot be read.
    virtual long long getFileSize(std::string_view filepath) const;
    virtual void getFileSize(std::string_view filepath, std::function<void(long long)> callback) const;
    virtual std::vector<std::string> listFiles(std::string_view dirPath) const;
    virtual void listFilesAsync(std::string_view dirPath,
                                std::function<void(std::vector<std::string>)> callback) const;
    virtual void listFilesRecursively(std::string_view dirPath, std::vector<std::string>* files) const;
    virtual void listFilesRecursivelyAsync(std::string_view dirPath,
                                           std::function<void(std::vector<std::string>)> callback) const;

    virtual bool platformFileExists(std::string_view path) const = 0;
    virtual bool platformDirectoryExists(std::string_view path) const;
    virtual std::unique_ptr<FileStream> openFileStream(std::string_view filePath,
                                                       FileStream::Mode mode) const;

    virtual bool init();
    virtual std::string joinSearchPath(std::string_view filename, std::string_view searchPath) const;
    virtual std::string joinSearchPathForDirectory(std::string_view dirPath,
                                                   std::string_view searchPath) const;
    virtual std::string findInDirectory(std::string_view dirPath, std::string_view filename) const;
    virtual std::string fullPathForDirectory(std::string_view dirPath) const;

    void addSearchPath(std::string_view path, bool front = false);

    // Checked property-list reads: the result says whether the document parsed, so a damaged file
    // can be told from a missing or empty one. `out` receives what was read either way; `problem`
    // (when given) says why a read did not end Ok.
    [[nodiscard]] PlistReadStatus readValueMapChecked(std::string_view filename, ValueMap& out,
                                                      PlistReadProblem* problem = nullptr) const;
    [[nodiscard]] PlistReadStatus readValueMapFromDataChecked(const char* bytes, std::size_t size,
                                                              ValueMap& out,
                                                              PlistReadProblem* problem = nullptr) const;
    [[nodiscard]] PlistReadStatus readValueVectorChecked(std::string_view filename, ValueVector& out,
                                                         PlistReadProblem* problem = nullptr) const;

    std::string getDefaultResourceRootPath() const;
    void setDefaultResourceRootPath(std::string_view path);

    // Runs `operation` (with the payload, when there is one) on the file worker of the task pool and
    // hands its result to `callback` on the main thread.
    template <typename Operation, typename Callback, typename... Payload>
    static void performOperationOffthread(Operation&& operation, Callback&& callback, Payload&&... payload);

protected:
    FileUtils();

    // The writable folder set by the program (empty: the platform's folder).
    std::string storedWritablePath() const;

    static FileUtils* s_sharedFileUtils;

private:
    std::string resolveEntry(std::string_view path) const;
    static void enqueueOffthread(std::function<void(std::function<void(std::function<void()>)>)> task);

    mutable std::recursive_mutex _mutex;
    std::vector<std::string> _searchPathArray;
    std::vector<std::string> _originalSearchPaths;
    std::string _defaultResRootPath;
    mutable tsl::robin_map<std::string, std::string> _fullPathCache;
    mutable tsl::robin_map<std::string, std::string> _fullPathCacheDir;
    std::string _writablePath;
};

template <typename Operation, typename Callback, typename... Payload>
void FileUtils::performOperationOffthread(Operation&& operation, Callback&& callback, Payload&&... payload)
{
    static_assert(sizeof...(Payload) <= 1, "at most one payload");
    // The task gets a poster that hands a function to the main thread the caller belongs to.
    enqueueOffthread(
        [op = std::forward<Operation>(operation), cb = std::forward<Callback>(callback),
         ... data = std::forward<Payload>(payload)](std::function<void(std::function<void()>)> post) mutable
        {
            auto result = op(std::as_const(data)...);
            post(
                [cb, result = std::move(result)]() mutable
                {
                    if (cb)
                        cb(result);
                });
        });
}

} // namespace kiln
