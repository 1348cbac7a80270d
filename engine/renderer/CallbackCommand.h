#pragma once

#include <functional>

#include "engine/renderer/RenderCommand.h"

namespace kiln
{

// Runs a function at its place in the command stream, after the triangles queued before it are drawn.
class CallbackCommand : public RenderCommand
{
public:
    CallbackCommand() : RenderCommand(Type::CALLBACK_COMMAND) {}

    // Stores the global order only.
    void init(float globalOrder);
    // Calls the function; an empty one is skipped.
    void execute();

    // Set by whoever queues the command; a pooled command drops it once it has run.
    std::function<void()> func;
};

} // namespace kiln
