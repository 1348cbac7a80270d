#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kiln
{

class MainThreadQueue;

// Three workers, one per task type, each a single thread with a FIFO queue. Completions run on the main
// thread through the main-thread queue of the scheduler registered when the task was queued.
class AsyncTaskPool
{
public:
    enum class TaskType
    {
        TASK_IO = 0,
        TASK_NETWORK = 1,
        TASK_OTHER = 2,
    };
    static constexpr int TASK_TYPE_COUNT = 3;

    using TaskCallback = std::function<void(void*)>;

    static AsyncTaskPool* getInstance();
    // Stops the workers (types 2, 1, 0): pending tasks are dropped without their callbacks, a running task
    // finishes and still posts its completion, and every thread is joined before this returns.
    static void destroyInstance();
    static bool hasInstance();

    // Queues the task on the worker of the type; an unknown type, or a stopped worker, drops it.
    void enqueue(int type, TaskCallback callback, void* callbackParam, std::function<void()> task);
    void enqueue(TaskType type, TaskCallback callback, void* callbackParam, std::function<void()> task)
    {
        enqueue(static_cast<int>(type), std::move(callback), callbackParam, std::move(task));
    }
    // Queued tasks of the type that have not started yet.
    std::size_t pendingTasks(int type) const;

private:
    class ThreadTasks
    {
    public:
        ThreadTasks();
        ~ThreadTasks();
        ThreadTasks(const ThreadTasks&) = delete;
        ThreadTasks& operator=(const ThreadTasks&) = delete;

        void enqueue(TaskCallback callback, void* callbackParam, std::function<void()> task);
        void stop();
        std::size_t pending() const;

    private:
        struct Completion
        {
            TaskCallback callback;
            void* param = nullptr;
            std::shared_ptr<MainThreadQueue> queue;
        };
        void run();

        std::thread _thread;
        std::deque<std::function<void()>> _tasks;
        std::deque<Completion> _completions;
        mutable std::mutex _mutex;
        std::condition_variable _condition;
        bool _stop = false;
    };

    AsyncTaskPool();
    ~AsyncTaskPool();

    std::unique_ptr<ThreadTasks> _threadTasks[TASK_TYPE_COUNT];
};

} // namespace kiln
