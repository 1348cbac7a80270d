#pragma once

// The engine of a benchmark program: started once per process through the engine's start-up and kept
// until the process ends, so that the benchmarks of one program share it.

#include <cstdlib>

#include "engine/base/Director.h"
#include "engine/startup/Startup.h"

namespace velmora::bench
{

// The process's engine, with the view of the first call; later calls get the same engine. Ends the
// program (the log says why) when the engine cannot start.
inline kiln::Startup& engine(const kiln::ViewOptions& view)
{
    static kiln::Startup* const started = [&view]
    {
        // Released on purpose: the engine lives as long as the process.
        kiln::Startup* made = kiln::Startup::start({.view = view}).release();
        if (made == nullptr)
            std::abort();
        return made;
    }();
    return *started;
}

// A 1242 x 2688 view over the recording device: buffers are made, no pixels drawn.
inline void setUpRecordingDirector()
{
    (void)engine({.kind = kiln::ViewKind::recording, .width = 1242, .height = 2688});
}

} // namespace velmora::bench
