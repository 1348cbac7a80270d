#pragma once

// The director of a benchmark: a 1242×2688 view over the recording device, set up once per process.

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace velmora::bench
{

inline void setUpRecordingDirector()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    kiln::Director::setExitHandler([](int) {});
    kiln::Director* director = kiln::Director::getInstance();
    auto view = kiln::RefPtr<kiln::GLView>::adopt(new kiln::GLView());
    view->setFrameSize(1242, 2688);
    view->setDesignResolutionSize(1242, 2688, 0);
    director->setGLView(view);
    kiln::test::useRecordingDevice(1242, 2688); // buffers are made, no pixels drawn
}

} // namespace velmora::bench
