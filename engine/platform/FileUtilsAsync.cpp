/*
 * Runs the file layer's blocking calls on the task pool and delivers their results to callbacks on
 * the main thread. Each overload stores its arguments in a closure, which
 * performOperationOffthread wraps and hands to enqueueOffthread. On the worker the closure calls
 * the synchronous counterpart on the shared instance, and the result is posted to the queue that
 * was taken before the task was enqueued. Some overloads resolve the name on the calling thread,
 * while others leave it to the synchronous method. A failure arrives as that method's ordinary
 * return value, such as false or an empty string.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/AsyncTaskPool.h"
#include "engine/base/Scheduler.h"

namespace kiln
{

// The main-thread queue is taken on the calling thread, so the worker never reaches for the director or
// the scheduler itself; a queue whose scheduler is gone simply never runs what is posted to it.
void FileUtils::enqueueOffthread(std::function<void(std::function<void(std::function<void()>)>)> task)
{
    // Stays null when there is no main-thread scheduler. The task still runs then, so a write
    // still happens, but its callback is never called.
    std::shared_ptr<MainThreadQueue> queue;
    if (Scheduler* scheduler = Scheduler::getMainThreadScheduler())
        queue = scheduler->getMainThreadQueue();
    // The callback and argument given to the pool do nothing; the result travels through the
    // poster instead. The shared pointer captured by the task keeps the queue object alive until
    // the task is done.
    AsyncTaskPool::getInstance()->enqueue(
        AsyncTaskPool::TaskType::TASK_IO, [](void*) {}, nullptr,
        [task = std::move(task), queue]() mutable
        {
            // The poster refers to the queue inside this closure, so it is valid only while `task`
            // runs. performOperationOffthread keeps to this by posting before it returns.
            task(
                [&queue](std::function<void()> function)
                {
                    if (queue)
                        queue->post(std::move(function));
                });
        });
}

// The path is resolved here and owned by the closure, because the view may dangle once this
// returns. The worker's own lookup then passes an absolute path through unchanged. An unresolved
// name travels as an empty path and gives an empty string.
void FileUtils::getStringFromFile(std::string_view filename, std::function<void(std::string)> callback) const
{
    std::string path = fullPathForFilename(filename);
    // Goes through getInstance() rather than `this`, so the closure does not depend on the
    // lifetime of the object it was called on.
    performOperationOffthread([path = std::move(path)]()
                              { return FileUtils::getInstance()->getStringFromFile(path); },
                              std::move(callback));
}

void FileUtils::getDataFromFile(std::string_view filename, std::function<void(Data)> callback) const
{
    std::string path = fullPathForFilename(filename);
    performOperationOffthread([path = std::move(path)]()
                              { return FileUtils::getInstance()->getDataFromFile(path); },
                              std::move(callback));
}

// The text is taken by value and moved into the task as its payload, so the caller may change or
// free its own copy at once. The operation sees it as a const reference.
void FileUtils::writeStringToFile(std::string text, std::string_view fullPath,
                                  std::function<void(bool)> callback) const
{
    performOperationOffthread([path = std::string(fullPath)](const std::string& data)
                              { return FileUtils::getInstance()->writeStringToFile(data, path); },
                              std::move(callback), std::move(text));
}

void FileUtils::writeDataToFile(Data data, std::string_view fullPath,
                                std::function<void(bool)> callback) const
{
    performOperationOffthread([path = std::string(fullPath)](const Data& bytes)
                              { return FileUtils::getInstance()->writeDataToFile(bytes, path); },
                              std::move(callback), std::move(data));
}

void FileUtils::writeValueMapToFile(ValueMap dict, std::string_view fullPath,
                                    std::function<void(bool)> callback) const
{
    performOperationOffthread([path = std::string(fullPath)](const ValueMap& map)
                              { return FileUtils::getInstance()->writeValueMapToFile(map, path); },
                              std::move(callback), std::move(dict));
}

void FileUtils::writeValueVectorToFile(ValueVector vector, std::string_view fullPath,
                                       std::function<void(bool)> callback) const
{
    performOperationOffthread([path = std::string(fullPath)](const ValueVector& values)
                              { return FileUtils::getInstance()->writeValueVectorToFile(values, path); },
                              std::move(callback), std::move(vector));
}

// A relative name that is not found becomes an empty path here, for which the worker's check
// answers false.
void FileUtils::isFileExist(std::string_view filename, std::function<void(bool)> callback) const
{
    std::string path = fullPathForFilename(filename);
    performOperationOffthread([path = std::move(path)]()
                              { return FileUtils::getInstance()->isFileExist(path); },
                              std::move(callback));
}

// The name is passed on unresolved, so both the search and the directory check happen on the
// worker.
void FileUtils::isDirectoryExist(std::string_view dirPath, std::function<void(bool)> callback) const
{
    performOperationOffthread([path = std::string(dirPath)]()
                              { return FileUtils::getInstance()->isDirectoryExist(path); },
                              std::move(callback));
}

void FileUtils::createDirectory(std::string_view dirPath, std::function<void(bool)> callback) const
{
    performOperationOffthread([path = std::string(dirPath)]()
                              { return FileUtils::getInstance()->createDirectory(path); },
                              std::move(callback));
}

void FileUtils::removeDirectory(std::string_view dirPath, std::function<void(bool)> callback) const
{
    performOperationOffthread([path = std::string(dirPath)]()
                              { return FileUtils::getInstance()->removeDirectory(path); },
                              std::move(callback));
}

// Unlike the synchronous overload, this looks a relative name up in the search paths, so "a.txt"
// can delete the copy found in a resource folder. If nothing is found, the empty path makes the
// result false.
void FileUtils::removeFile(std::string_view filepath, std::function<void(bool)> callback) const
{
    std::string path = fullPathForFilename(filepath);
    performOperationOffthread([path = std::move(path)]()
                              { return FileUtils::getInstance()->removeFile(path); },
                              std::move(callback));
}

// The three parts are copied separately and joined on the worker, where the synchronous overload
// needs `path` to end in a separator.
void FileUtils::renameFile(std::string_view path, std::string_view oldname, std::string_view name,
                           std::function<void(bool)> callback) const
{
    performOperationOffthread(
        [directory = std::string(path), from = std::string(oldname), to = std::string(name)]()
        { return FileUtils::getInstance()->renameFile(directory, from, to); },
        std::move(callback));
}

void FileUtils::renameFile(std::string_view oldfullpath, std::string_view newfullpath,
                           std::function<void(bool)> callback) const
{
    performOperationOffthread(
        [from = std::string(oldfullpath), to = std::string(newfullpath)]()
        { return FileUtils::getInstance()->renameFile(std::string_view(from), std::string_view(to)); },
        std::move(callback));
}

// A relative name that does not resolve is passed as an empty path, for which the synchronous
// method returns 0, the same value as without the detour.
void FileUtils::getFileSize(std::string_view filepath, std::function<void(long long)> callback) const
{
    std::string path = fullPathForFilename(filepath);
    performOperationOffthread([path = std::move(path)]()
                              { return FileUtils::getInstance()->getFileSize(path); },
                              std::move(callback));
}

// An unresolved directory becomes an empty path and yields an empty list, which the callback
// cannot tell from an empty directory.
void FileUtils::listFilesAsync(std::string_view dirPath,
                               std::function<void(std::vector<std::string>)> callback) const
{
    std::string path = fullPathForDirectory(dirPath);
    performOperationOffthread([path = std::move(path)]()
                              { return FileUtils::getInstance()->listFiles(path); },
                              std::move(callback));
}

void FileUtils::listFilesRecursivelyAsync(std::string_view dirPath,
                                          std::function<void(std::vector<std::string>)> callback) const
{
    std::string path = fullPathForDirectory(dirPath);
    performOperationOffthread(
        [path = std::move(path)]()
        {
            // The synchronous method fills a caller's vector, so the closure owns one and returns
            // it as the result to post.
            std::vector<std::string> files;
            FileUtils::getInstance()->listFilesRecursively(path, &files);
            return files;
        },
        std::move(callback));
}

} // namespace kiln
