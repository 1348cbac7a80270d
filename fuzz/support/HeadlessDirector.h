#pragma once

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"

namespace velmora::fuzz
{

// Starts the director once per process on a headless 960 x 640 view, for targets that build nodes.
inline void startHeadlessDirector()
{
    static const bool started = []
    {
        kiln::Director* director = kiln::Director::getInstance();
        auto view = kiln::RefPtr<kiln::GLView>::adopt(new kiln::GLView());
        view->setFrameSize(960.f, 640.f);
        view->setDesignResolutionSize(960.f, 640.f, static_cast<int>(kiln::ResolutionPolicy::STRETCH));
        director->setGLView(view.get());
        return true;
    }();
    (void)started;
}

} // namespace velmora::fuzz
