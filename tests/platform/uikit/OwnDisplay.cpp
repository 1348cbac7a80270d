// A windowed test program linked with this plays on an X server of its own when VELMORA_OWN_DISPLAY is set,
// or VELMORA_PLAY_IN_WINDOW is "own" (the `window` label sets one of them): Xvfb is started before anything
// opens a window, DISPLAY names it for the process and its children, and it ends with the process. So
// window tests run beside each other and beside the headless ones, and none takes another's focus.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

class OwnDisplay
{
public:
    OwnDisplay()
    {
        const char* own = std::getenv("VELMORA_OWN_DISPLAY");
        const char* window = std::getenv("VELMORA_PLAY_IN_WINDOW");
        if ((own == nullptr || *own == '\0') && (window == nullptr || std::string_view(window) != "own"))
            return;
        int ends[2];
        // Where no server starts, DISPLAY stays as it is and the test says it has no display.
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        const pid_t parent = getpid();
        server_ = fork();
        if (server_ == 0)
        {
            // The server goes when the test process goes, however it ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0)
            {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            const std::string fd = std::to_string(dup(ends[1]));
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1242x2688x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        if (server_ < 0)
        {
            close(ends[0]);
            return;
        }
        // Xvfb writes its display's number once it listens.
        std::string number;
        pollfd ready{ends[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 20000) == 1 && read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ends[0]);
        if (!number.empty())
            setenv("DISPLAY", (":" + number).c_str(), 1);
    }

    ~OwnDisplay()
    {
        if (server_ <= 0)
            return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }

    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

private:
    pid_t server_ = -1;
};

const OwnDisplay ownDisplay;

} // namespace
