/*
 * Runs queued work on background threads and hands the completions back to the main thread. The
 * pool checks the type and forwards to that type's worker, which stores the task and its
 * completion under one mutex. The worker's loop takes both out, runs the task unlocked and posts
 * the completion to the queue captured when the task was queued.
 */
#include "engine/base/AsyncTaskPool.h"

#include "engine/base/Scheduler.h"

namespace kiln
{

namespace
{
AsyncTaskPool* poolInstance = nullptr;
}

// The thread starts once every other member exists.
AsyncTaskPool::ThreadTasks::ThreadTasks()
{
    _thread = std::thread([this] { run(); });
}

AsyncTaskPool::ThreadTasks::~ThreadTasks()
{
    stop();
}

void AsyncTaskPool::ThreadTasks::stop()
{
    {
        // Both deques are emptied in one step because the completion at a position belongs to the
        // task at the same position.
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
        _tasks.clear();
        _completions.clear();
    }
    _condition.notify_all();
    // False after the first join, so the destructor can call stop() again after an explicit stop.
    if (_thread.joinable())
        _thread.join();
}

void AsyncTaskPool::ThreadTasks::enqueue(TaskCallback callback, void* callbackParam,
                                         std::function<void()> task)
{
    // The completion's queue is taken here, on the queuing thread, so that the worker never has to reach the
    // main thread's objects.
    Scheduler* scheduler = Scheduler::getMainThreadScheduler();
    std::shared_ptr<MainThreadQueue> queue = scheduler != nullptr ? scheduler->getMainThreadQueue() : nullptr;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Tested under the lock that guards stop(), so nothing can enter the queues after they
        // were cleared.
        if (_stop)
            return;
        _tasks.push_back(std::move(task));
        _completions.push_back(Completion{std::move(callback), callbackParam, std::move(queue)});
    }
    _condition.notify_one();
}

std::size_t AsyncTaskPool::ThreadTasks::pending() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _tasks.size();
}

void AsyncTaskPool::ThreadTasks::run()
{
    for (;;)
    {
        std::function<void()> task;
        Completion completion;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            // The predicate covers spurious wake-ups and a notification sent before the wait
            // began.
            _condition.wait(lock, [this] { return _stop || !_tasks.empty(); });
            if (_stop && _tasks.empty())
                return;
            // Moved out so that the task runs without the lock; enqueue() and pending() stay
            // usable meanwhile, and pending() no longer counts this task.
            task = std::move(_tasks.front());
            _tasks.pop_front();
            completion = std::move(_completions.front());
            _completions.pop_front();
        }
        if (task)
        {
            // A throwing task must not take the worker (and the process) down with it.
            try
            {
                task();
            }
            catch (...)
            {
            }
        }
        // Reached after a throw or an empty task too, so the callback cannot tell success from
        // failure. The queue is null when no scheduler was registered at queuing time, and the
        // callback is then dropped.
        if (completion.queue != nullptr)
        {
            completion.queue->post(
                [callback = std::move(completion.callback), param = completion.param]
                {
                    if (callback)
                        callback(param);
                });
        }
    }
}

AsyncTaskPool::AsyncTaskPool()
{
    // A thread that cannot start throws; the workers already made stop and join as the members unwind.
    for (auto& worker : _threadTasks)
        worker = std::make_unique<ThreadTasks>();
}

AsyncTaskPool::~AsyncTaskPool()
{
    for (int type = TASK_TYPE_COUNT - 1; type >= 0; --type)
        _threadTasks[type].reset();
}

AsyncTaskPool* AsyncTaskPool::getInstance()
{
    if (poolInstance == nullptr)
        poolInstance = new AsyncTaskPool();
    return poolInstance;
}

void AsyncTaskPool::destroyInstance()
{
    AsyncTaskPool* pool = poolInstance;
    // Cleared before the delete, so hasInstance() is already false while the workers are being
    // joined.
    poolInstance = nullptr;
    delete pool;
}

bool AsyncTaskPool::hasInstance()
{
    return poolInstance != nullptr;
}

void AsyncTaskPool::enqueue(int type, TaskCallback callback, void* callbackParam, std::function<void()> task)
{
    if (type < 0 || type >= TASK_TYPE_COUNT)
        return;
    _threadTasks[type]->enqueue(std::move(callback), callbackParam, std::move(task));
}

std::size_t AsyncTaskPool::pendingTasks(int type) const
{
    if (type < 0 || type >= TASK_TYPE_COUNT)
        return 0;
    return _threadTasks[type]->pending();
}

} // namespace kiln
