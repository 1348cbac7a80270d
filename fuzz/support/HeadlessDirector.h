#pragma once

#include <cstdlib>

#include "engine/base/Director.h"
#include "engine/startup/Startup.h"

namespace velmora::fuzz
{

// Starts the director once per process, through the engine's start-up, on a plain 960 x 640 view, for
// targets that build nodes. It lives as long as the process; the program ends when it cannot start.
inline void startHeadlessDirector()
{
    static kiln::Startup* const started = []
    {
        // Released on purpose: the engine lives as long as the process.
        kiln::Startup* made =
            kiln::Startup::start({.view = {.kind = kiln::ViewKind::plain, .width = 960, .height = 640}})
                .release();
        if (made == nullptr)
            std::abort();
        return made;
    }();
    (void)started;
}

} // namespace velmora::fuzz
