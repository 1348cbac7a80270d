#pragma once

// A node reference that turns null once the node is destroyed.

#include <memory>

#include "framework/Kiln/Component.h"

namespace Velmora::TutorialV3
{

class WeakNode
{
public:
    WeakNode() = default;
    explicit WeakNode(kiln::Node* node)
        : node_(node), handle_(node != nullptr ? QethGames::Kiln::GetWeakReference(node) : nullptr)
    {
    }

    // The node while it lives, else null (borrowed).
    kiln::Node* Get() const { return handle_.expired() ? nullptr : node_; }

private:
    kiln::Node* node_ = nullptr;
    std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> handle_;
};

} // namespace Velmora::TutorialV3
