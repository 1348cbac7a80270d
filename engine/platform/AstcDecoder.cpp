/*
 * Decodes ASTC images to 8-bit RGBA by letting several threads work on the same image. The calling
 * thread checks the sizes, borrows a codec context, queues a task and sleeps; the workers pick the
 * task up in their loop, and the last one to leave the codec marks it done and wakes the caller,
 * which then gives the context back. The queue mutex guards the tasks, the worker list and the
 * stop flag, while a second mutex guards the idle contexts. Where both are needed, the context
 * mutex is taken first.
 */
#include "engine/platform/AstcDecoder.h"

extern "C"
{
#include <astcenc.h>
}

#include <algorithm>

namespace kiln
{

// One image in flight, shared by the caller and the workers that joined it. The block and output
// pointers are borrowed from the caller of decompress_parallel.
struct astc_decompress_task
{
    const unsigned char* blocks = nullptr;
    std::size_t length = 0;
    unsigned char* output = nullptr;
    // The codec wants an array of slice pointers; a 2D image has one slice. The array lives in the
    // task because image.data points at it.
    void* slices[1] = {};
    astcenc_image image{};
    astcenc_context* context = nullptr;
    // Guarded by the queue mutex: workers inside the codec, whether any entered, who entered.
    unsigned active = 0;
    bool started = false;
    bool done = false;
    bool failed = false;
    std::vector<bool> entered;
};

astc_decompress_job_manager* astc_decompress_job_manager::get_instance()
{
    // The first call starts the threads, and the destructor joins them at program exit.
    static astc_decompress_job_manager instance;
    return &instance;
}

astc_decompress_job_manager::astc_decompress_job_manager()
{
    start_workers(0);
}

astc_decompress_job_manager::~astc_decompress_job_manager()
{
    stop_workers();
    free_contexts();
}

void astc_decompress_job_manager::start_workers(unsigned count)
{
    // hardware_concurrency may answer 0 when the number is unknown, so at least one worker is
    // forced.
    if (count == 0)
        count = std::max(1u, std::thread::hardware_concurrency());
    // Held while the threads are created: a new worker blocks on this mutex in run until the list
    // is complete and _stop is false.
    std::lock_guard<std::mutex> lock(_queueMutex);
    _stop = false;
    for (unsigned i = 0; i < count; ++i)
        _workers.emplace_back([this, i] { run(i); });
}

void astc_decompress_job_manager::stop_workers()
{
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _stop = true;
        for (auto& task : _tasks)
        {
            task->failed = true;
            task->done = true;
        }
        _tasks.clear();
    }
    _wakeUp.notify_all();
    _queueDrained.notify_all();
    // The mutex must be free here. A worker needs it to see _stop and return, so joining while
    // holding it would deadlock.
    for (std::thread& worker : _workers)
        worker.join();
    _workers.clear();
}

unsigned astc_decompress_job_manager::worker_count() const
{
    std::lock_guard<std::mutex> lock(_queueMutex);
    return static_cast<unsigned>(_workers.size());
}

void astc_decompress_job_manager::set_worker_count(unsigned count)
{
    {
        std::unique_lock<std::mutex> lock(_queueMutex);
        _queueDrained.wait(lock, [this] { return _tasks.empty(); });
    }
    stop_workers();
    // Contexts are made for a number of threads: drop those of the old pool.
    free_contexts();
    start_workers(count);
}

astcenc_context* astc_decompress_job_manager::acquire_context(int blockWidth, int blockHeight)
{
    const unsigned threads = worker_count();
    std::lock_guard<std::mutex> lock(_contextMutex);
    // A context serves only the thread count it was allocated for, so a changed pool size discards
    // the idle ones. The first call also passes here, since the count starts at 0.
    if (_contextThreads != threads)
    {
        for (auto& [footprint, contexts] : _freeContexts)
            for (astcenc_context* context : contexts)
                astcenc_context_free(context);
        _freeContexts.clear();
        _contextThreads = threads;
    }
    auto& pool = _freeContexts[{blockWidth, blockHeight}];
    if (!pool.empty())
    {
        // Taken out of the pool while in use, so two images with the same footprint decoded at
        // once never share a context.
        astcenc_context* context = pool.back();
        pool.pop_back();
        return context;
    }
    astcenc_config config{};
    // The codec itself decides which footprints exist; one it refuses ends as a null context and a
    // -1 from decompress_parallel.
    if (astcenc_config_init(ASTCENC_PRF_LDR, static_cast<unsigned>(blockWidth),
                            static_cast<unsigned>(blockHeight), 1, ASTCENC_PRE_FASTEST,
                            ASTCENC_FLG_DECOMPRESS_ONLY, &config) != ASTCENC_SUCCESS)
        return nullptr;
    astcenc_context* context = nullptr;
    if (astcenc_context_alloc(&config, threads, &context) != ASTCENC_SUCCESS)
        return nullptr;
    return context;
}

void astc_decompress_job_manager::release_context(int blockWidth, int blockHeight, astcenc_context* context)
{
    // The codec requires this reset between images when a context is used by several threads;
    // without it the next image would find no blocks left to hand out.
    astcenc_decompress_reset(context);
    std::lock_guard<std::mutex> lock(_contextMutex);
    // The pool was resized while this context was out, so it no longer fits and is freed instead
    // of kept.
    if (_contextThreads != worker_count())
    {
        astcenc_context_free(context);
        return;
    }
    _freeContexts[{blockWidth, blockHeight}].push_back(context);
}

void astc_decompress_job_manager::free_contexts()
{
    std::lock_guard<std::mutex> lock(_contextMutex);
    for (auto& [footprint, contexts] : _freeContexts)
        for (astcenc_context* context : contexts)
            astcenc_context_free(context);
    _freeContexts.clear();
    _contextThreads = 0;
}

int astc_decompress_job_manager::decompress_parallel(const unsigned char* blocks, std::size_t length,
                                                     unsigned char* output, int width, int height,
                                                     int blockWidth, int blockHeight)
{
    if (blocks == nullptr || output == nullptr || width <= 0 || height <= 0 || blockWidth <= 0 ||
        blockHeight <= 0)
        return -1;
    // Partial blocks at the edges count as whole ones: a 10x10 image in 4x4 blocks needs 3 x 3 = 9
    // blocks, 144 bytes. The wide type keeps the rounding from overflowing int.
    const unsigned long long across = (static_cast<unsigned long long>(width) + blockWidth - 1) / blockWidth;
    const unsigned long long down = (static_cast<unsigned long long>(height) + blockHeight - 1) / blockHeight;
    if (length / 16 < across * down)
        return -1;
    astcenc_context* context = acquire_context(blockWidth, blockHeight);
    if (context == nullptr)
        return -1;

    auto task = std::make_shared<astc_decompress_task>();
    task->blocks = blocks;
    // Only the grid's bytes are passed on; surplus input is ignored. The output must have room for
    // width x height x 4 bytes, 400 for a 10x10 image.
    task->length = static_cast<std::size_t>(across * down * 16);
    task->output = output;
    task->slices[0] = output;
    task->image.dim_x = static_cast<unsigned>(width);
    task->image.dim_y = static_cast<unsigned>(height);
    task->image.dim_z = 1;
    task->image.data_type = ASTCENC_TYPE_U8;
    task->image.data = task->slices;
    task->context = context;
    bool failed = false;
    {
        std::unique_lock<std::mutex> lock(_queueMutex);
        // One slot for each worker; run skips a task that has no slot for its index.
        task->entered.assign(_workers.size(), false);
        _tasks.push_back(task);
        _wakeUp.notify_all();
        // Workers and callers sleep on the same condition variable, which is why it is signalled
        // with notify_all: a single wake-up could reach the wrong kind of sleeper.
        _wakeUp.wait(lock, [&] { return task->done; });
        failed = task->failed;
    }
    release_context(blockWidth, blockHeight, context);
    return failed ? -1 : 0;
}

// The index is both the worker's slot in a task's entered list and its thread index in the codec,
// so it must be unique and below the context's thread count.
void astc_decompress_job_manager::run(unsigned index)
{
    const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    std::unique_lock<std::mutex> lock(_queueMutex);
    for (;;)
    {
        if (_stop)
            return;
        // The oldest task this worker has not joined yet.
        std::shared_ptr<astc_decompress_task> task;
        for (auto& candidate : _tasks)
            if (index < candidate->entered.size() && !candidate->entered[index])
            {
                task = candidate;
                break;
            }
        if (!task)
        {
            // Waits without a predicate; a spurious wake-up only repeats the stop check and the
            // search.
            _wakeUp.wait(lock);
            continue;
        }
        task->entered[index] = true;
        task->started = true;
        ++task->active;
        // Decoding runs unlocked, so other workers can join this image or start on the next one.
        lock.unlock();
        const astcenc_error error = astcenc_decompress_image(task->context, task->blocks, task->length,
                                                             &task->image, &swizzle, index);
        lock.lock();
        if (error != ASTCENC_SUCCESS)
            task->failed = true;
        // The codec hands out work until none is left; the last worker to come back finishes the image.
        if (--task->active == 0 && !task->done)
        {
            task->done = true;
            _tasks.erase(std::remove(_tasks.begin(), _tasks.end(), task), _tasks.end());
            _wakeUp.notify_all();
            if (_tasks.empty())
                _queueDrained.notify_all();
        }
    }
}

int astc_decompress_image(const unsigned char* blocks, std::size_t length, unsigned char* output, int width,
                          int height, int blockWidth, int blockHeight)
{
    return astc_decompress_job_manager::get_instance()->decompress_parallel(blocks, length, output, width,
                                                                            height, blockWidth, blockHeight);
}

} // namespace kiln
