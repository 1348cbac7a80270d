/*
 * Lends render queue ids to group commands: a command takes one when built, renews it on init and
 * gives it back when destroyed. Returned ids are used again before the renderer is asked for
 * another queue.
 */
#include "engine/renderer/GroupCommand.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"

namespace
{
constexpr kiln::Logger logger{"RENDERER"};
} // namespace

namespace kiln
{

int GroupCommandManager::acquireId()
{
    int id = 0;
    if (!_unusedIds.empty())
    {
        // Last returned, first reused, which init below relies on to get its own id back.
        id = _unusedIds.back();
        _unusedIds.pop_back();
    }
    else
    {
        KILN_CHECK_RETURN(_renderer != nullptr, 0, logger, "no renderer for a new group queue");
        id = _renderer->createRenderQueue();
    }
    _groupMapping[id] = true;
    return id;
}

void GroupCommandManager::releaseId(int id)
{
    // Queue 0 is the renderer's root: it is never a group's and never handed out again.
    if (id == 0)
        return;
    // Return an id once per acquire; a second return would list it twice and let two commands
    // share a queue.
    _groupMapping[id] = false;
    _unusedIds.push_back(id);
}

namespace
{
GroupCommandManager* managerOf(Renderer* renderer)
{
    return renderer != nullptr ? renderer->getGroupManager() : nullptr;
}
} // namespace

GroupCommand::GroupCommand() : GroupCommand(Director::getInstance()->getRenderer()) {}

GroupCommand::GroupCommand(Renderer* renderer)
    : RenderCommand(Type::GROUP_COMMAND), _manager(managerOf(renderer))
{
    if (_manager != nullptr)
        _queueId = _manager->acquireId();
    else
        logger.warning("a group command without renderer draws nothing");
}

GroupCommand::~GroupCommand()
{
    if (_manager != nullptr)
        _manager->releaseId(_queueId);
}

void GroupCommand::init(float globalOrder)
{
    _globalOrder = globalOrder;
    if (_manager != nullptr)
    {
        // Releasing 5 puts it at the back of the free list and acquiring pops 5 again. A command
        // holding 0 returns nothing and tries for a real queue.
        _manager->releaseId(_queueId);
        _queueId = _manager->acquireId();
    }
}

} // namespace kiln
