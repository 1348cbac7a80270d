/*
 * Moves nodes between the screen and a vector used last in, first out. The release component on
 * the node is the link: Register attaches it, Recycle follows its weak pointer to the pool, and
 * Take clears the flag that Recycle set. Each entry's reference is taken in Recycle and handed to
 * the autorelease pool in Take, or dropped by the destructor.
 */
#include "game/Kiln/NodeCache.h"

#include <new>
#include <utility>

#include "engine/base/RefPtr.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/ValueBinder.h"

namespace Velmora::Kiln
{
// ---- Release component ----------------------------------------------------------------------------------

NodeCache<kiln::Node>::ReleaseComponent*
NodeCache<kiln::Node>::ReleaseComponent::Create(std::weak_ptr<NodeCache<kiln::Node>> cache)
{
    return Initialized(new (std::nothrow) ReleaseComponent(std::move(cache)));
}

// ---- Pool -----------------------------------------------------------------------------------------------

NodeCache<kiln::Node>::~NodeCache()
{
    for (kiln::Node* node : nodes_)
        node->release();
    nodes_.clear();
}

kiln::Node* NodeCache<kiln::Node>::Take()
{
    if (nodes_.empty())
        return nullptr;
    kiln::Node* node = nodes_.back();
    // With the flag left set, the next Recycle would detach the node but refuse to pool it.
    if (auto* component = dynamic_cast<ReleaseComponent*>(node->getComponent(ReleaseComponent::Key())))
        component->pooled_ = false;
    ResumeValueBinders(node);
    nodes_.pop_back();
    // The pool's reference becomes the frame's.
    node->autorelease();
    return node;
}

void NodeCache<kiln::Node>::Register(const std::shared_ptr<NodeCache<kiln::Node>>& cache, kiln::Node* node)
{
    if (cache == nullptr || node == nullptr || node->getComponent(ReleaseComponent::Key()) != nullptr)
        return;
    if (ReleaseComponent* component = ReleaseComponent::Create(cache); component != nullptr)
        (void)node->addComponent(component); // refused only when the name is taken, checked above
}

void NodeCache<kiln::Node>::Recycle(kiln::Node* node)
{
    if (node == nullptr)
        return;
    // Detaching may drop the last other reference; this one carries the node to the retain below,
    // or lets it go on an early return.
    const kiln::RefPtr<kiln::Node> keep(node);
    if (node->getParent() != nullptr)
        node->removeFromParent();
    auto* component = dynamic_cast<ReleaseComponent*>(node->getComponent(ReleaseComponent::Key()));
    if (component == nullptr)
        return;
    const std::shared_ptr<NodeCache<kiln::Node>> cache = component->GetCache();
    // The node is already off the screen here, so a refusal only means that it is not kept.
    if (cache == nullptr || component->pooled_ || !cache->Accepts(node))
        return;
    component->pooled_ = true;
    SuspendValueBinders(node);
    node->retain();
    cache->nodes_.push_back(node);
}

} // namespace Velmora::Kiln
