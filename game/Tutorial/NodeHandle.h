#pragma once

// What the main and the triggered tutorials share of their steps and components: a node held without
// ownership that reads as null once the node is gone.

#include "framework/Kiln/Component.h"

#include <memory>
#include <vector>

namespace Velmora::Tutorial
{

template <class T> class NodeHandle
{
public:
    NodeHandle() = default;
    NodeHandle(T* node) // NOLINT: converting, like the pointer it stands for
        : node_(node), alive_(node != nullptr ? QethGames::Kiln::GetWeakReference(node) : nullptr)
    {
    }

    // The node while it lives, else null (borrowed).
    T* Get() const { return alive_.expired() ? nullptr : node_; }
    // Set to a node that has gone since.
    bool IsGone() const { return node_ != nullptr && alive_.expired(); }
    bool operator==(const T* node) const { return Get() == node; }

private:
    T* node_ = nullptr;
    std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> alive_;
};

// The nodes of the handles that still live, in their order (borrowed).
template <class T> std::vector<T*> LiveNodes(const std::vector<NodeHandle<T>>& handles)
{
    std::vector<T*> nodes;
    for (const NodeHandle<T>& handle : handles)
        if (T* node = handle.Get())
            nodes.push_back(node);
    return nodes;
}

} // namespace Velmora::Tutorial
