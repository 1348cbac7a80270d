#include "engine/renderer/Renderer.h"

namespace kiln
{

void Renderer::init()
{
    _initialized = true;
}

void Renderer::beginFrame()
{
    _frameOpen = true;
}

void Renderer::endFrame()
{
    if (_frameOpen)
    {
        _frameOpen = false;
        ++_framesEnded;
    }
}

void Renderer::clear(backend::TargetBufferFlags flags, const Color4F& color, float depth,
                     unsigned int stencil, float globalOrder)
{
    ClearCommand command;
    command.flags = flags;
    command.color = color;
    command.depth = depth;
    command.stencil = stencil;
    command.globalOrder = globalOrder;
    _queuedClears.push_back(command);
}

void Renderer::render()
{
    _lastRenderedClears.swap(_queuedClears);
    _queuedClears.clear();
}

} // namespace kiln
