#pragma once

// A node that shows one content node at a time and animates the change to the next one with the
// timelines "Idle", "Push" and "Pop" of its own layout: the new content goes into the descendant
// "PushContent", the outgoing one into "PopContent", and the end of the timeline completes the change,
// which hands the outgoing content back to its node pool (or lets it go). A change started while one is
// running finishes the running one first. The layer retains its content; a pending change retains the
// outgoing content until it completes. Main thread only.

#include <functional>

#include "base/NameTable.h"
#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/Component.h"

namespace Velmora::Kiln
{

class StackLayer : public kiln::Node, public QethGames::Kiln::ILayout
{
public:
    enum class Animation : int
    {
        Idle = 0,
        Push = 1,
        Pop = 2,
    };
    // Called with (new content, previous content) once the change has finished.
    using Completion = std::function<void(kiln::Node*, kiln::Node*)>;

    // The timeline played for the animation.
    static const char* ToString(Animation animation);

    // Makes the node (null empties the layer) the content, animated; see the file comment.
    void Set(kiln::Node* node, Animation animation, const Completion& completion);
    // True from the start of a change until its completion has run.
    bool IsBusy() const { return busy_; }
    // Borrowed; null when empty.
    kiln::Node* GetContent() const { return content_.get(); }

    // Gives the content the layer's size.
    bool Layout() override;
    virtual void Animate(Animation animation, kiln::Node* newNode, kiln::Node* oldNode) = 0;
    // Runs the pending completion of the change in progress, if any.
    virtual void OnAnimationFinished();
    // Finishes a running change and empties the layer (the content is cleaned up), then cleans up as
    // every node does.
    void cleanup() override;

protected:
    StackLayer() = default;
    // Counts the changes, so that the end of an old change's timeline finishes nothing newer.
    unsigned GetChangeNumber() const { return changeNumber_; }

    // Drops the pending completion without calling it, and releases the content.
    ~StackLayer() override = default;

private:
    unsigned changeNumber_ = 0;
    bool busy_ = false;
    std::function<void()> pending_;
    kiln::RefPtr<kiln::Node> content_;
    // The content being set while the running change ends: it stays, though that change hands it back.
    kiln::Node* returning_ = nullptr;
};

// The stack layer a layout file makes for a node of class "StackLayer": it finds its two containers when
// the layout has been loaded. A change whose timeline the layout lacks completes at once (logged); without
// "PushContent" the new content goes into the layer itself (logged).
class LoadableStackLayer : public StackLayer, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static LoadableStackLayer* create();

    void Animate(Animation animation, kiln::Node* newNode, kiln::Node* oldNode) override;
    void OnLoad() override;

    // Borrowed; null until loaded or when missing.
    kiln::Node* GetPushContainer() const { return pushContainer_; }
    kiln::Node* GetPopContainer() const { return popContainer_; }

protected:
    LoadableStackLayer() = default;

private:
    kiln::Node* pushContainer_ = nullptr;
    kiln::Node* popContainer_ = nullptr;
};

} // namespace Velmora::Kiln
