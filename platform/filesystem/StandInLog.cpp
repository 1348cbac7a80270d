/*
 * Puts the prefix before each message and passes it to the handler, or to standard error without
 * one.
 */
#include "platform/filesystem/StandInLog.h"

#include <cstdio>

namespace platform::filesystem
{

void StandInLog::operator()(const std::string& line) const
{
    const std::string whole = prefix_ + line;
    if (handler_)
        handler_(whole);
    else
        std::fprintf(stderr, "%s\n", whole.c_str());
}

FileLog StandInLog::fileLog() const
{
    // Holds a pointer to this log, which must outlive the returned function; a handler installed
    // later is used too. The error flag is dropped.
    return [this](bool, const std::string& line) { (*this)(line); };
}

} // namespace platform::filesystem
