#include "engine/base/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace kiln
{

namespace
{
std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}
} // namespace

LogSink setLogSink(LogSink sink)
{
    std::lock_guard lock(sinkMutex());
    return std::exchange(currentSink(), std::move(sink));
}

void log(std::string_view line)
{
    std::lock_guard lock(sinkMutex());
    if (const LogSink& sink = currentSink())
    {
        sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

struct ScopedLogCapture::State
{
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

ScopedLogCapture::ScopedLogCapture() : _state(std::make_unique<State>())
{
    State* state = _state.get();
    _previous = setLogSink(
        [state](std::string_view line)
        {
            std::lock_guard lock(state->mutex);
            state->lines.emplace_back(line);
        });
}

ScopedLogCapture::~ScopedLogCapture()
{
    setLogSink(std::move(_previous));
}

std::vector<std::string> ScopedLogCapture::lines() const
{
    std::lock_guard lock(_state->mutex);
    return _state->lines;
}

bool ScopedLogCapture::contains(std::string_view text) const
{
    std::lock_guard lock(_state->mutex);
    for (const std::string& line : _state->lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

void ScopedLogCapture::clear()
{
    std::lock_guard lock(_state->mutex);
    _state->lines.clear();
}

} // namespace kiln
