#pragma once

#include <functional>
#include <string_view>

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
// timelines "Open" and "Close"; without one of them it shows or hides at once (logged).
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

// Plays the node's timeline once, then calls the function (when set). Without that timeline the function
// runs at once (logged), so that nothing waits for a timeline that never ends.
void PlayThen(kiln::Node* node, std::string_view timeline, std::function<void()> then);

} // namespace Velmora::Scene
