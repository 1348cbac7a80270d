#pragma once

// Makes the bar panels of a node's subtree pulse by the level of a parameter: every node with a
// "BarPanelAnimation" timeline plays its level's timeline back to back until the level changes. Main
// thread only.

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/Kiln/Component.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::Kiln
{
struct Creation;
} // namespace Velmora::Kiln

namespace Velmora::MainScene
{

class AnimationParametersController : public QethGames::Kiln::Component<AnimationParametersController>,
                                      public QethGames::Kiln::ILoadable
{
public:
    enum class Animations : int
    {
        Normal = 0,
        Percents80 = 1,
        Percents50 = 2,
        Percents30 = 3,
        // No level yet.
        None = 4,
    };

    // "Normal", "80Percents", "50Percents", "30Percents"; empty for None and any other value.
    static std::string_view AnimationName(Animations level);
    // 81 to 100 Normal, 51 up to 81 Percents80, 31 up to 51 Percents50, anything else (NaN too) Percents30.
    static Animations LevelOf(float percent);

    // One bar panel: the lengths of the level timelines it has.
    class AnimationComponent
    {
    public:
        explicit AnimationComponent(kiln::Node* node);

        // Loops the level's timeline, each round as long as that timeline; a level the panel lacks stops
        // the previous loop and plays nothing.
        void Update(Animations level);

        kiln::Node* GetNode() const { return node_; }
        const std::map<Animations, float>& GetDurations() const { return durations_; }

    private:
        std::map<Animations, float> durations_;
        kiln::Node* node_;
    };

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static AnimationParametersController* Create();

    // Collects the bar panels of the owner's subtree, the owner included, depth first.
    void OnLoad() override;
    // Restarts the panels' loops when the level changes.
    void SetValue(float percent);

    Animations GetLevel() const { return level_; }
    const std::vector<std::shared_ptr<AnimationComponent>>& GetPanels() const { return panels_; }

private:
    friend struct Kiln::Creation;
    AnimationParametersController() = default;

    Animations level_ = Animations::None;
    std::vector<std::shared_ptr<AnimationComponent>> panels_;
};

} // namespace Velmora::MainScene
