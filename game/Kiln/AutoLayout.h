#pragma once

// Components that decide when and where the layout pass runs. An automatic layout watches the sizes of
// its node and of some other nodes every frame and lays its node out again when any of them changed; a
// layout-children component lays out some or all children of its node at its place among the node's
// layout components, so that what follows it measures final sizes. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/Component.h"

namespace Velmora::Kiln
{

class AutoLayoutComponent : public QethGames::Kiln::Component<AutoLayoutComponent>,
                            public QethGames::Kiln::ILoadable
{
public:
    // Watches the owner's children; autoreleased, null when allocation or init fails.
    [[nodiscard]] static AutoLayoutComponent* Create();
    // Watches the owner's first descendant of the name (its children when there is none).
    [[nodiscard]] static AutoLayoutComponent* Create(std::string name);
    // Watches the owner's first descendant of each name.
    [[nodiscard]] static AutoLayoutComponent* Create(std::vector<std::string> names);

    // Resolves the names and takes the current signature.
    void OnLoad() override;
    void onEnter() override;
    // Lays the owner out when the signature changed since the last frame.
    void update(float delta) override;

    // The hash of the owner's content size and the sizes of the visible watched nodes.
    std::uint64_t ComputeSignature();
    std::uint64_t GetSignature() const { return signature_; }
    const std::vector<std::string>& GetNames() const { return names_; }
    const std::string& GetName() const { return name_; }

    // One step of the usual hash combine; a float hashes to its bits, either zero to 0.
    static std::uint64_t Combine(std::uint64_t seed, float value);

private:
    friend struct Creation;
    AutoLayoutComponent(std::vector<std::string> names, std::string name)
        : names_(std::move(names)), name_(std::move(name))
    {
    }

    // The node when it still lies in the owner's subtree; otherwise it is dropped and null returned.
    kiln::Node* Keep(kiln::RefPtr<kiln::Node>& node) const;

    std::vector<std::string> names_;
    std::string name_;
    // Held, so that a node that leaves the subtree is dropped at the next check instead of read freed.
    std::vector<kiln::RefPtr<kiln::Node>> watchedNodes_;
    kiln::RefPtr<kiln::Node> watchedNode_;
    // Set when a single name resolved: the node is watched, or nothing once it has been dropped.
    bool watchesOne_ = false;
    std::uint64_t signature_ = 0;
};

class LayoutChildrenComponent : public QethGames::Kiln::Component<LayoutChildrenComponent>,
                                public QethGames::Kiln::ILayout
{
public:
    // Lays out all children; autoreleased, null when allocation or init fails.
    [[nodiscard]] static LayoutChildrenComponent* Create();
    // Lays out the owner's direct child of the name.
    [[nodiscard]] static LayoutChildrenComponent* Create(std::string name);
    // Lays out the owner's direct child of each name, in order.
    [[nodiscard]] static LayoutChildrenComponent* Create(std::vector<std::string> names);

    bool Layout() override;

    const std::vector<std::string>& GetNames() const { return names_; }
    const std::string& GetName() const { return name_; }

private:
    friend struct Creation;
    LayoutChildrenComponent(std::vector<std::string> names, std::string name)
        : names_(std::move(names)), name_(std::move(name))
    {
    }

    std::vector<std::string> names_;
    std::string name_;
};

} // namespace Velmora::Kiln
