#pragma once

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"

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

// Draws the tree an input built as a frame does: the walk queues the commands of its nodes and the renderer
// draws them while those nodes are alive, which also hands the renderer's pooled commands back.
inline void drawFrame(kiln::Node& root)
{
    kiln::Renderer* renderer = kiln::Director::getInstance()->getRenderer();
    renderer->beginFrame();
    root.visit();
    renderer->render();
    renderer->endFrame();
}

// Ends an input once its tree is released: the scheduler's pass runs what the nodes posted to the main-thread
// queue and frees the entries they unscheduled, and the autorelease pool is drained. Nothing the input made
// outlives it, so libFuzzer neither reruns it nor scans the heap for leaks after it.
inline void finishInput()
{
    kiln::Director::getInstance()->getScheduler()->update(0.0f);
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
}

} // namespace velmora::fuzz
