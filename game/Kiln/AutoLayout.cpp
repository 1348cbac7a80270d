/*
 * Runs a node's layout again when a hash of watched sizes changes, and lets a second component lay
 * out chosen children from within a pass. OnLoad turns names into held nodes and stores a first
 * signature; onEnter schedules the owner's updates; update compares a fresh signature with the
 * stored one and starts a pass when they differ. Names are resolved at load alone, so a matching
 * node added later goes unnoticed until OnLoad runs again.
 */
#include "game/Kiln/AutoLayout.h"

#include <bit>
#include <utility>

#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{

namespace
{

// The walk starts at the parent, so a node is not inside itself. A null ancestor gives false,
// because the loop ends before null is compared.
bool IsInside(const kiln::Node* node, const kiln::Node* ancestor)
{
    for (const kiln::Node* at = node != nullptr ? node->getParent() : nullptr; at != nullptr;
         at = at->getParent())
        if (at == ancestor)
            return true;
    return false;
}

std::uint64_t CombineSize(std::uint64_t seed, const kiln::Node* node)
{
    const kiln::Size& size = node->getContentSize();
    return AutoLayoutComponent::Combine(AutoLayoutComponent::Combine(seed, size.width), size.height);
}

} // namespace

// ---- AutoLayoutComponent --------------------------------------------------------------------------------

AutoLayoutComponent* AutoLayoutComponent::Create()
{
    return Creation::Make<AutoLayoutComponent>(std::vector<std::string>(), std::string());
}

AutoLayoutComponent* AutoLayoutComponent::Create(std::string name)
{
    return Creation::Make<AutoLayoutComponent>(std::vector<std::string>(), std::move(name));
}

AutoLayoutComponent* AutoLayoutComponent::Create(std::vector<std::string> names)
{
    return Creation::Make<AutoLayoutComponent>(std::move(names), std::string());
}

std::uint64_t AutoLayoutComponent::Combine(std::uint64_t seed, float value)
{
    const std::uint64_t hash = value == 0.0f ? 0 : std::bit_cast<std::uint32_t>(value);
    // Even a zero moves the seed: Combine(0, 0.0f) gives 0x9e3779b9. A visible node of size zero
    // therefore still counts, unlike a hidden one, which is skipped.
    return seed ^ (hash + 0x9e3779b9u + (seed << 6) + (seed >> 2));
}

void AutoLayoutComponent::OnLoad()
{
    const kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    watchedNode_ = nullptr;
    watchedNodes_.clear();
    watchesOne_ = false;
    if (!name_.empty())
    {
        watchedNode_.reset(QethGames::Kiln::FindNode(owner, name_));
        // Stays false for an unknown name; with watchedNodes_ empty too, ComputeSignature then
        // falls through to the owner's children.
        watchesOne_ = watchedNode_ != nullptr;
    }
    else
    {
        watchedNodes_.reserve(names_.size());
        // A name that finds nothing still adds a null entry, so the list is not empty and the
        // children are not watched in its place.
        for (const std::string& name : names_)
            watchedNodes_.emplace_back(QethGames::Kiln::FindNode(owner, name));
    }
    signature_ = ComputeSignature();
}

void AutoLayoutComponent::onEnter()
{
    Component::onEnter();
    if (kiln::Node* owner = getOwner(); owner != nullptr)
        owner->scheduleUpdate();
}

kiln::Node* AutoLayoutComponent::Keep(kiln::RefPtr<kiln::Node>& node) const
{
    // The parameter refers to the member or list entry, so this clears it for good: a node that
    // returns to the subtree stays unwatched until the next OnLoad.
    if (node != nullptr && !IsInside(node.get(), getOwner()))
        node = nullptr;
    return node.get();
}

std::uint64_t AutoLayoutComponent::ComputeSignature()
{
    const kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return 0;
    std::uint64_t seed = CombineSize(0, owner);
    const auto add = [&seed](const kiln::Node* node)
    {
        // Showing or hiding a watched node thus changes the signature just as a resize does.
        if (node != nullptr && node->isVisible())
            seed = CombineSize(seed, node);
    };
    if (watchesOne_)
        add(Keep(watchedNode_));
    else if (!watchedNodes_.empty())
        for (kiln::RefPtr<kiln::Node>& node : watchedNodes_)
            add(Keep(node));
    else
        for (const kiln::Node* child : owner->getChildren())
            add(child);
    return seed;
}

void AutoLayoutComponent::update(float delta)
{
    Component::update(delta);
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    const std::uint64_t signature = ComputeSignature();
    if (signature == signature_)
        return;
    // The signature before the pass: a pass that changes the watched sizes causes another next frame.
    signature_ = signature;
    // Keeps this component alive until the pass returns, even if the pass removes it from its
    // owner.
    const kiln::RefPtr<AutoLayoutComponent> hold(this);
    QethGames::Kiln::RunLayoutPass(owner);
}

// ---- LayoutChildrenComponent ----------------------------------------------------------------------------

LayoutChildrenComponent* LayoutChildrenComponent::Create()
{
    return Creation::Make<LayoutChildrenComponent>(std::vector<std::string>(), std::string());
}

LayoutChildrenComponent* LayoutChildrenComponent::Create(std::string name)
{
    return Creation::Make<LayoutChildrenComponent>(std::vector<std::string>(), std::move(name));
}

LayoutChildrenComponent* LayoutChildrenComponent::Create(std::vector<std::string> names)
{
    return Creation::Make<LayoutChildrenComponent>(std::move(names), std::string());
}

bool LayoutChildrenComponent::Layout()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return true;
    const auto layOut = [owner](const std::string& name)
    {
        if (kiln::Node* child = owner->getChildByName(name); child != nullptr)
            QethGames::Kiln::RunLayoutPass(child);
    };
    // A list of names goes before a single name. A name without a matching child is skipped, and
    // one listed twice is laid out twice.
    if (!names_.empty())
        for (const std::string& name : names_)
            layOut(name);
    else if (!name_.empty())
        layOut(name_);
    else
        QethGames::Kiln::LayoutChildren(owner);
    return true;
}

} // namespace Velmora::Kiln
