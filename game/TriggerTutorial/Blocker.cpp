/*
 * Enters a back-action handler into up to two dispatchers and takes it out again when it is
 * destroyed; the shared pointers keep both dispatchers alive until then.
 */
#include "game/TriggerTutorial/Blocker.h"

#include "game/Kiln/Creation.h"

#include <new>
#include <utility>

namespace Velmora::TriggerTutorial
{

Blocker* Blocker::create()
{
    return Kiln::Initialized(new (std::nothrow) Blocker());
}

BackActionHandler::BackActionHandler(std::shared_ptr<Scene::BackActionDispatcher> dispatcher,
                                     std::shared_ptr<Scene::BackActionDispatcher> nested)
    : dispatcher_(std::move(dispatcher)), nested_(std::move(nested))
{
    if (dispatcher_)
        dispatcher_->Add(this);
    if (nested_)
        nested_->Add(this);
}

BackActionHandler::~BackActionHandler()
{
    // Leaves in the reverse order of joining, skipping a dispatcher that was null.
    if (nested_)
        nested_->Remove(this);
    if (dispatcher_)
        dispatcher_->Remove(this);
}

} // namespace Velmora::TriggerTutorial
