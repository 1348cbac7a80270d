/*
 * Passes each log line to deliver, which filters it and hands it to the current sink or to
 * standard error. The sink, the threshold and the memory of once-only lines form one shared state
 * behind one mutex, held also while the sink runs. A sink must therefore not log or change these
 * settings itself, as the mutex is not recursive. A capture is a sink that stores lines under a
 * second mutex of its own, which its readers take too.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <unordered_set>

namespace kiln
{

namespace
{

constexpr std::size_t kOnceMemory = 4096;

struct LogState
{
    std::mutex mutex;
    LogSink sink;
    LogLevel threshold = LogLevel::info;
    // Hashes of the once-only lines said so far.
    std::unordered_set<std::size_t> said;
};

LogState& state()
{
    // Built on first use, so code that logs during the static initialisation of another file finds
    // it ready.
    static LogState instance;
    return instance;
}

void writeStandardError(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Under the lock: whether a once-only line is said now (the first time, or when memory is full).
bool firstTime(LogState& log, std::string_view line)
{
    const std::size_t hash = std::hash<std::string_view>()(line);
    if (log.said.count(hash) != 0)
        return false;
    if (log.said.size() < kOnceMemory)
        log.said.insert(hash);
    return true;
}

void deliver(LogLevel level, std::string_view line, bool once)
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    // The threshold is tested first, so a once-only line dropped for its level is not remembered
    // and can still be said after the threshold is lowered.
    if (level < log.threshold || (once && !firstTime(log, line)))
        return;
    if (log.sink)
        log.sink(level, line);
    else
        writeStandardError(line);
}

} // namespace

std::string_view logLevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::info:
        return "info";
    case LogLevel::warning:
        return "warning";
    case LogLevel::error:
        return "error";
    }
    return "info";
}

LogSink setLogSink(LogSink sink)
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    return std::exchange(log.sink, std::move(sink));
}

LogLevel setLogThreshold(LogLevel threshold)
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    return std::exchange(log.threshold, threshold);
}

void resetLogOnce()
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    log.said.clear();
}

void log(LogLevel level, std::string_view line)
{
    deliver(level, line, false);
}

void Logger::write(LogLevel level, std::string_view text, bool once) const
{
    std::string line;
    line.reserve(_module.size() + 2 + text.size());
    line.append(_module).append(": ").append(text);
    // The once-only memory sees the line with its prefix, so the same text from two modules counts
    // as two lines.
    deliver(level, line, once);
}

struct ScopedLogCapture::State
{
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

ScopedLogCapture::ScopedLogCapture() : _state(std::make_unique<State>())
{
    State* captured = _state.get();
    _previous = setLogSink(
        [captured](LogLevel level, std::string_view line)
        {
            std::lock_guard lock(captured->mutex);
            // The view may point into a string local to the caller, so the text is copied.
            captured->entries.push_back({level, std::string(line)});
        });
    resetLogOnce();
}

ScopedLogCapture::~ScopedLogCapture()
{
    // The sink is replaced before _state is destroyed; setLogSink waits for a line in delivery, so
    // none can reach the entries afterwards.
    setLogSink(std::move(_previous));
    resetLogOnce();
}

std::vector<std::string> ScopedLogCapture::lines() const
{
    std::lock_guard lock(_state->mutex);
    std::vector<std::string> lines;
    lines.reserve(_state->entries.size());
    for (const LogEntry& entry : _state->entries)
        lines.push_back(entry.line);
    return lines;
}

std::vector<LogEntry> ScopedLogCapture::entries() const
{
    std::lock_guard lock(_state->mutex);
    return _state->entries;
}

bool ScopedLogCapture::contains(std::string_view text) const
{
    std::lock_guard lock(_state->mutex);
    for (const LogEntry& entry : _state->entries)
        if (entry.line.find(text) != std::string::npos)
            return true;
    return false;
}

void ScopedLogCapture::clear()
{
    std::lock_guard lock(_state->mutex);
    _state->entries.clear();
}

} // namespace kiln
