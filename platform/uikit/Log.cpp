/*
 * Keeps one process-wide handler that gets each line as given; while none is set, lines go to
 * stderr with a line feed added.
 */
#include "platform/uikit/Log.h"

#include <cstdio>

namespace platform::uikit
{

namespace
{
LogHandler& handler()
{
    static LogHandler installed;
    return installed;
}
} // namespace

void setLogHandler(LogHandler logHandler)
{
    handler() = std::move(logHandler);
}

void uikitLog(const std::string& line)
{
    if (handler())
        handler()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace platform::uikit
