#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace kiln
{

// The engine log: one line per message, to standard output unless a sink is set. Lines name their module
// first ("EVENT: fixed priority 0 refused"); texts the engine's interfaces fix keep their exact words.
// Any thread may log; the sink is called under a lock, one line at a time.
using LogSink = std::function<void(std::string_view line)>;

// Replaces the sink (null restores standard output) and returns the previous one.
LogSink setLogSink(LogSink sink);

void log(std::string_view line);

template <typename... Args> void log(fmt::format_string<Args...> format, Args&&... args)
{
    log(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

// Collects every line logged while it lives (nothing reaches standard output); restores the previous sink.
class ScopedLogCapture
{
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Whether some line contains the text.
    bool contains(std::string_view text) const;
    void clear();

private:
    struct State;
    std::unique_ptr<State> _state;
    LogSink _previous;
};

} // namespace kiln

// Refuses with one log line: when `condition` fails, logs the message and returns `value` (nothing for
// a void function: KILN_CHECK_RETURN(cond, , "...")).
#define KILN_CHECK_RETURN(condition, value, ...)                                                             \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            ::kiln::log(__VA_ARGS__);                                                                        \
            return value;                                                                                    \
        }                                                                                                    \
    } while (false)
