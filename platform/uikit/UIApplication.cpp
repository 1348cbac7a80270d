/*
 * Checks that a string has the form of a URL, then hands it to the installed opener or, without
 * one, to xdg-open. Refusals, failed starts and installed openers call the completion before
 * openURL returns. Once xdg-open has started, the completion moves to a detached thread that waits
 * for the exit status, so whatever it captures must outlive the call and tolerate that thread.
 */
#include "platform/uikit/UIApplication.h"

#include "platform/uikit/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::uikit
{

namespace
{

URLOpener& installedOpener()
{
    static URLOpener opener;
    return opener;
}

bool openWithDesktop(const std::string& url, OpenCompletion completion)
{
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    {
        uikitLog("UIKIT: openURL: cannot start xdg-open");
        if (completion)
            completion(false);
        return false;
    }
    // Reaps the opener when it ends; its status is the outcome.
    std::thread(
        [pid, completion = std::move(completion)]
        {
            int status = 0;
            pid_t reaped = -1;
            do
                reaped = waitpid(pid, &status, 0);
            while (reaped == -1 && errno == EINTR);
            // The pid check matters because status starts at 0, which would read as a successful
            // exit if waitpid failed. An opener ended by a signal counts as not opened.
            if (completion)
                completion(reaped == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0);
        })
        .detach();
    return true;
}

} // namespace

// Something must follow the first colon, so "https:" is refused (colon 5, size 6). The scheme has
// to start with a letter, which also keeps the argument from looking like a command-line option.
// Bytes above 0x7f pass after the colon.
bool isOpenableURL(std::string_view url)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size())
        return false;
    if (std::isalpha(static_cast<unsigned char>(url[0])) == 0)
        return false;
    for (std::size_t i = 1; i < colon; ++i)
    {
        const auto c = static_cast<unsigned char>(url[i]);
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.')
            return false;
    }
    for (const char ch : url)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

bool openURL(const std::string& url, OpenCompletion completion)
{
    if (!isOpenableURL(url))
    {
        uikitLog("UIKIT: openURL refused: not a URL");
        if (completion)
            completion(false);
        return false;
    }
    const URLOpener& opener = installedOpener();
    if (!opener)
        return openWithDesktop(url, std::move(completion));
    const bool opened = opener(url);
    if (completion)
        completion(opened);
    return opened;
}

void setURLOpener(URLOpener opener)
{
    installedOpener() = std::move(opener);
}

} // namespace platform::uikit
