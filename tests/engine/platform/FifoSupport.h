#pragma once

#include <chrono>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kiln::testing
{

// Makes a FIFO at the path; false when it cannot be made.
inline bool makeFifo(const std::string& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// Runs `work` on a thread of its own while the FIFO has no writer, and gives whether it finished by
// itself within a few seconds. Work that waits on the FIFO is then released by opening and closing its
// writing end, so the wait stays bounded either way.
template <class Work> bool finishesWithoutAWriter(const std::string& fifo, Work work)
{
    std::future<void> done = std::async(std::launch::async, std::move(work));
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
    {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
    {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer != -1)
            ::close(writer);
    }
    done.get();
    return false;
}

} // namespace kiln::testing
