#pragma once

#include "framework/Kiln/Component.h"
#include "game/TriggerTutorial/NodeHandle.h"
#include "game/Tutorial/ScreenControls.h"

#include <vector>

namespace Velmora::TriggerTutorial
{

// Draws its target a second time, at its own place in the drawing order and with the target's world
// transform, so that the target shows above the tutorial's shadow where it stands.
class Highlighter : public Tutorial::LitNodesWidget
{
public:
    // Autoreleased; null when init fails.
    [[nodiscard]] static Highlighter* create();

    // Null leaves nothing highlighted.
    void SetTarget(kiln::Node* target);
    void Forget(kiln::Node* target);
    std::vector<kiln::Node*> GetTargets() const;

private:
    Highlighter() = default;
    // The targets that stand in the scene: one that has left its parent is not on the screen.
    std::vector<kiln::Node*> LitNodes() const override;

    std::vector<NodeHandle<kiln::Node>> targets_;
};

// Takes its node off the highlighter's list when the node leaves the scene.
class HighlighterComponent : public QethGames::Kiln::Component<HighlighterComponent>
{
public:
    // Autoreleased; null when init fails.
    [[nodiscard]] static HighlighterComponent* Create(Highlighter* highlighter);

    void Bind(Highlighter* highlighter) { highlighter_ = highlighter; }
    void onExit() override;

private:
    explicit HighlighterComponent(Highlighter* highlighter) : highlighter_(highlighter) {}

    NodeHandle<Highlighter> highlighter_;
};

} // namespace Velmora::TriggerTutorial
