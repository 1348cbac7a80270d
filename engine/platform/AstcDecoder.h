#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct astcenc_context;

namespace kiln
{

struct astc_decompress_task;

// Decodes ASTC images on a pool of worker threads. Each image becomes a task with a codec context for
// its block footprint; every worker joins the task once with its own thread index and the codec shares
// the blocks out between them. Callers wait only for their own task.
class astc_decompress_job_manager
{
public:
    static astc_decompress_job_manager* get_instance();

    // Restarts the pool with `count` workers (0: one per hardware thread). Waits for queued tasks first.
    void set_worker_count(unsigned count);
    unsigned worker_count() const;

    // 0 on success; non-zero when the block data is shorter than the grid needs or the codec refuses
    // the footprint.
    int decompress_parallel(const unsigned char* blocks, std::size_t length, unsigned char* output, int width,
                            int height, int blockWidth, int blockHeight);

    ~astc_decompress_job_manager();

private:
    astc_decompress_job_manager();
    void start_workers(unsigned count);
    void stop_workers();
    void run(unsigned index);
    astcenc_context* acquire_context(int blockWidth, int blockHeight);
    void release_context(int blockWidth, int blockHeight, astcenc_context* context);
    void free_contexts();

    std::vector<std::thread> _workers;
    std::deque<std::shared_ptr<astc_decompress_task>> _tasks;
    mutable std::mutex _queueMutex;
    std::condition_variable _wakeUp;
    std::condition_variable _queueDrained;
    bool _stop = false;

    std::mutex _contextMutex;
    std::map<std::pair<int, int>, std::vector<astcenc_context*>> _freeContexts;
    unsigned _contextThreads = 0;
};

// Decodes an ASTC image to RGBA8; see astc_decompress_job_manager::decompress_parallel.
int astc_decompress_image(const unsigned char* blocks, std::size_t length, unsigned char* output, int width,
                          int height, int blockWidth, int blockHeight);

} // namespace kiln
