#include "app/window/EngineWindow.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    EngineWindowOptions options;
    std::string error;
    if (!parseEngineWindowOptions(argc, argv, options, error))
    {
        std::fprintf(stderr,
                     "velmora_window: %s\nusage: velmora_window [--size WxH] [--scale S] "
                     "[--redraw-every-frame] [--first-frame]\n",
                     error.c_str());
        return 2;
    }
    return runEngineWindow(options);
}
