#pragma once

#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/RenderCommand.h"

namespace kiln
{

class Renderer;

// Hands out render-queue ids for group commands and takes them back for reuse; queues are never freed.
class GroupCommandManager : public Ref
{
public:
    // The renderer is borrowed; it detaches itself when it goes (ids are then refused).
    explicit GroupCommandManager(Renderer* renderer) : _renderer(renderer) {}

    // A free id, or a new queue of the renderer; 0 (logged) once the renderer is gone or its queue
    // cannot be made.
    int acquireId();
    void releaseId(int id);
    void detachRenderer() { _renderer = nullptr; }

private:
    Renderer* _renderer = nullptr;
    std::unordered_map<int, bool> _groupMapping; // id -> in use
    std::vector<int> _unusedIds;
};

// Draws a render queue of its own at its place in the command stream: nodes push its id with
// `Renderer::pushGroup`, add their commands, and pop it.
class GroupCommand : public RenderCommand
{
public:
    // Over the director's renderer.
    GroupCommand();
    explicit GroupCommand(Renderer* renderer);
    GroupCommand(const GroupCommand&) = delete;
    GroupCommand& operator=(const GroupCommand&) = delete;
    ~GroupCommand() override;

    // Stores the global order; keeps the command's queue id.
    void init(float globalOrder);
    int getQueueId() const { return _queueId; }

private:
    RefPtr<GroupCommandManager> _manager;
    int _queueId = 0;
};

} // namespace kiln
