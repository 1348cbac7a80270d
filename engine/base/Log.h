#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace kiln
{

// The engine's diagnostic log: one line per message, to standard error unless a sink is set, so that
// standard output stays the program's (kiln::print, in engine/base/Console.h, is the console's line to
// standard output and no part of this log).
//
// A file names its module once and logs through it; the line then starts with the module's name:
//
//   namespace { constexpr kiln::Logger logger{"TMX"}; }
//   logger.warning("image \"{}\" not found", name);        // TMX: image "a.png" not found
//   logger.warningOnce("layer {} is empty", layer);         // said once however often a loop says it
//   KILN_CHECK_RETURN(count >= 0, false, logger, "negative count {} refused", count);
//
// Texts whose words an interface fixes, and lines that already carry their module, go through
// kiln::log as they are. Any thread may log; the sink is called under a lock, one line at a time.

// Info says what happened, warning that a call or an input was refused and the program goes on, error
// that a subsystem could not do its work (no device, a write lost).
enum class LogLevel : unsigned char
{
    info,
    warning,
    error,
};

// "info", "warning" or "error".
std::string_view logLevelName(LogLevel level);

// Where lines go: a callable taking the line, or the level and the line. Null is standard error.
class LogSink
{
public:
    LogSink() = default;
    LogSink(std::nullptr_t) {}
    template <typename F>
    requires std::is_invocable_v<F&, std::string_view> &&
        (!std::is_same_v<std::decay_t<F>, LogSink>)LogSink(F write)
        : _write([write = std::move(write)](LogLevel, std::string_view line) mutable { write(line); })
    {
    }
    template <typename F>
    requires std::is_invocable_v<F&, LogLevel, std::string_view> LogSink(F write) : _write(std::move(write))
    {
    }

    explicit operator bool() const { return static_cast<bool>(_write); }
    void operator()(LogLevel level, std::string_view line) const { _write(level, line); }

private:
    std::function<void(LogLevel, std::string_view)> _write;
};

// Replaces the sink (null restores standard error) and returns the previous one.
LogSink setLogSink(LogSink sink);

// Lines below the threshold are dropped before any sink sees them (default: info, nothing dropped).
// Returns the previous threshold.
LogLevel setLogThreshold(LogLevel threshold);

// Forgets which once-only lines were said, so they are said again (a capture does this as it starts and
// ends). The log remembers up to 4096 distinct once-only lines; past that, new ones are said every time.
void resetLogOnce();

// One line as it is, at the level (a warning without one).
void log(LogLevel level, std::string_view line);
inline void log(std::string_view line)
{
    log(LogLevel::warning, line);
}

template <typename... Args> void log(LogLevel level, fmt::format_string<Args...> format, Args&&... args)
{
    log(level, std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}
template <typename... Args> void log(fmt::format_string<Args...> format, Args&&... args)
{
    log(LogLevel::warning, std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

// A module's log: its lines read "<module>: <text>". The name is borrowed, so a literal in practice.
class Logger
{
public:
    constexpr explicit Logger(std::string_view module) : _module(module) {}
    constexpr std::string_view module() const { return _module; }

    // The text with the module's name in front, at the level; once-only lines are said the first time.
    void write(LogLevel level, std::string_view text, bool once = false) const;

    void info(std::string_view text) const { write(LogLevel::info, text); }
    void warning(std::string_view text) const { write(LogLevel::warning, text); }
    void error(std::string_view text) const { write(LogLevel::error, text); }
    void infoOnce(std::string_view text) const { write(LogLevel::info, text, true); }
    void warningOnce(std::string_view text) const { write(LogLevel::warning, text, true); }
    void errorOnce(std::string_view text) const { write(LogLevel::error, text, true); }

    template <typename... Args> void info(fmt::format_string<Args...> format, Args&&... args) const
    {
        write(LogLevel::info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args> void warning(fmt::format_string<Args...> format, Args&&... args) const
    {
        write(LogLevel::warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args> void error(fmt::format_string<Args...> format, Args&&... args) const
    {
        write(LogLevel::error, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args> void infoOnce(fmt::format_string<Args...> format, Args&&... args) const
    {
        write(LogLevel::info, fmt::format(format, std::forward<Args>(args)...), true);
    }
    template <typename... Args> void warningOnce(fmt::format_string<Args...> format, Args&&... args) const
    {
        write(LogLevel::warning, fmt::format(format, std::forward<Args>(args)...), true);
    }
    template <typename... Args> void errorOnce(fmt::format_string<Args...> format, Args&&... args) const
    {
        write(LogLevel::error, fmt::format(format, std::forward<Args>(args)...), true);
    }

private:
    std::string_view _module;
};

// A module's line, for KILN_CHECK_RETURN(condition, value, logger, [level,] "text", args...): a warning
// unless the level says otherwise.
inline void log(const Logger& logger, LogLevel level, std::string_view text)
{
    logger.write(level, text);
}
inline void log(const Logger& logger, std::string_view text)
{
    logger.write(LogLevel::warning, text);
}
template <typename... Args>
void log(const Logger& logger, LogLevel level, fmt::format_string<Args...> format, Args&&... args)
{
    logger.write(level, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args> void log(const Logger& logger, fmt::format_string<Args...> format, Args&&... args)
{
    logger.write(LogLevel::warning, fmt::format(format, std::forward<Args>(args)...));
}

// One line as a capture keeps it.
struct LogEntry
{
    LogLevel level = LogLevel::info;
    std::string line;
};

// Collects every line logged while it lives (nothing reaches standard error); restores the previous sink.
// Captures nest: the innermost one collects.
class ScopedLogCapture
{
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    std::vector<std::string> lines() const;
    // The lines with their levels.
    std::vector<LogEntry> entries() const;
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
// a void function: KILN_CHECK_RETURN(cond, , "...")). The message is what kiln::log takes: a line, a
// format and its arguments, or a module's Logger first.
#define KILN_CHECK_RETURN(condition, value, ...)                                                             \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            ::kiln::log(__VA_ARGS__);                                                                        \
            return value;                                                                                    \
        }                                                                                                    \
    } while (false)
