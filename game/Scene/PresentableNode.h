#pragma once

#include <functional>

#include "engine/2d/Node.h"

namespace Velmora::Scene
{

// A node with an opening and a closing animation: screens, dialogs, the dialog layer and the activity
// indicator.
class PresentableNode : public kiln::Node
{
public:
    // Plays the opening.
    virtual void Show() = 0;
    // Plays the closing, then calls the function (when set).
    virtual void Hide(std::function<void()> onHidden) = 0;
};

// The presentable node of a layout node of class "PresentableNode": it opens and closes with its own
// timelines "Open" and "Close". A layout without one of them shows or hides at once, and a closing
// without "Close" calls its function at once (both logged), so that nothing waits for a timeline that
// never ends.
class LoadablePresentableNode : public PresentableNode
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static LoadablePresentableNode* create();

    void Show() override;
    void Hide(std::function<void()> onHidden) override;

protected:
    LoadablePresentableNode() = default;
};

} // namespace Velmora::Scene
