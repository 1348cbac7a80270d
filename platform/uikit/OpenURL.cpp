/*
 * Passes the URL to the installed opener if there is one, otherwise starts xdg-open and returns
 * true once it has been started, whatever its later exit status.
 */
#include "platform/uikit/OpenURL.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

extern char** environ;

namespace platform::uikit
{

namespace
{
URLOpener& opener()
{
    static URLOpener instance;
    return instance;
}

bool spawnHandler(std::string_view url)
{
    std::string program = "xdg-open";
    // The argument vector takes writable, null-terminated strings, and a string_view promises
    // neither, hence the copy.
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // The handler is reaped when it ends, without holding up the caller.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
} // namespace

bool openURL(std::string_view url)
{
    return opener() ? opener()(url) : spawnHandler(url);
}

void setURLOpener(URLOpener opener_)
{
    opener() = std::move(opener_);
}

} // namespace platform::uikit
