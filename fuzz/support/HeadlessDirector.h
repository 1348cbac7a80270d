#pragma once

#include <cstdlib>

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/Renderer.h"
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
