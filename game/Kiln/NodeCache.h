#pragma once

// Pools of detached nodes for reuse. A node made for a pool carries a release component that remembers
// the pool weakly; `Recycle` takes any node off the screen and puts it back into its pool when that pool
// still exists, or lets it go. While pooled, a node's value bindings (and those of its descendants) are
// suspended, so that it does not follow the model; taking it resumes them without an update.
//
// Pools are owned through std::shared_ptr; each pooled node holds one reference of its pool. The pool has
// no upper bound and allocates only when its vector grows. Main thread only.

#include <memory>
#include <vector>

#include "engine/2d/Node.h"
#include "framework/Kiln/Component.h"

namespace Velmora::Kiln
{

template <class T> class NodeCache;

// The pool of plain nodes, and the base of every typed pool, so that one release component and one
// `Recycle` serve them all.
template <> class NodeCache<kiln::Node>
{
public:
    // Tags a pooled node with the pool it belongs to (weakly); it takes part in neither pass.
    class ReleaseComponent : public QethGames::Kiln::Component<ReleaseComponent>
    {
    public:
        // Autoreleased; null when allocation or init fails.
        [[nodiscard]] static ReleaseComponent* Create(std::weak_ptr<NodeCache<kiln::Node>> cache);

        // Null once the pool is gone.
        std::shared_ptr<NodeCache<kiln::Node>> GetCache() const { return cache_.lock(); }
        // Whether the node waits in its pool (a second recycle must not pool it twice).
        bool IsPooled() const { return pooled_; }

    private:
        friend class NodeCache<kiln::Node>;

        explicit ReleaseComponent(std::weak_ptr<NodeCache<kiln::Node>> cache) : cache_(std::move(cache)) {}

        std::weak_ptr<NodeCache<kiln::Node>> cache_;
        bool pooled_ = false;
    };

    NodeCache() = default;
    NodeCache(const NodeCache&) = delete;
    NodeCache& operator=(const NodeCache&) = delete;
    // Releases the pooled nodes, first to last.
    virtual ~NodeCache();

    // The node pooled last, with its bindings resumed, autoreleased (the caller adds it to a parent or
    // retains it before the frame ends); null when the pool is empty.
    [[nodiscard]] kiln::Node* Take();
    // Gives a node made for this pool its release component, unless it has one already (of any pool).
    static void Register(const std::shared_ptr<NodeCache<kiln::Node>>& cache, kiln::Node* node);
    // Detaches the node (with clean-up of its actions and timers), then pools it when its pool still
    // exists (suspending its bindings); otherwise it is released. Null does nothing.
    static void Recycle(kiln::Node* node);

    std::size_t GetPooledCount() const { return nodes_.size(); }

protected:
    // Whether a node may join this pool; typed pools accept their own class only.
    virtual bool Accepts(kiln::Node* node) const { return node != nullptr; }

private:
    // Each entry holds one reference.
    std::vector<kiln::Node*> nodes_;
};

// A pool of one node class.
template <class T> class NodeCache : public NodeCache<kiln::Node>
{
public:
    [[nodiscard]] T* Take() { return static_cast<T*>(NodeCache<kiln::Node>::Take()); }

    static void Register(const std::shared_ptr<NodeCache<T>>& cache, T* node)
    {
        NodeCache<kiln::Node>::Register(cache, node);
    }

protected:
    bool Accepts(kiln::Node* node) const override { return dynamic_cast<T*>(node) != nullptr; }
};

} // namespace Velmora::Kiln
