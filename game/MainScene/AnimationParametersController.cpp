/*
 * Turns a percentage into one of four levels and loops that level's timeline on the bar panels
 * found below a node. Each panel records the lengths of its timelines when it is built, and Update
 * paces the loop with them. SetValue reaches the panels only when the level changes, so OnLoad has
 * to come first: panels collected after a value stay still until a later value gives another
 * level.
 */
#include "game/MainScene/AnimationParametersController.h"

#include <array>
#include <string>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Node.h"
#include "framework/Kiln/AnimationComponent.h"
#include "game/Kiln/Creation.h"

namespace Velmora::MainScene
{

namespace
{

constexpr std::string_view kPanelTimeline = "BarPanelAnimation";

// None is left out because it has no timeline name to look up.
constexpr std::array<AnimationParametersController::Animations, 4> kLevels = {
    AnimationParametersController::Animations::Normal,
    AnimationParametersController::Animations::Percents80,
    AnimationParametersController::Animations::Percents50,
    AnimationParametersController::Animations::Percents30,
};

template <class Visit> void ForSubtree(kiln::Node* node, const Visit& visit)
{
    // Visits a parent before its children; the visitor must not add or remove children while the
    // loop walks them.
    visit(node);
    for (kiln::Node* child : node->getChildren())
        ForSubtree(child, visit);
}

} // namespace

std::string_view AnimationParametersController::AnimationName(Animations level)
{
    // The order must follow the enum's numbers, which serve as the index; a negative number wraps
    // to a huge index and gives the empty name.
    static const std::array<std::string_view, 4> names = {"Normal", "80Percents", "50Percents", "30Percents"};
    const auto index = static_cast<std::size_t>(level);
    return index < names.size() ? names[index] : std::string_view();
}

AnimationParametersController::Animations AnimationParametersController::LevelOf(float percent)
{
    // The bands meet without gaps for fractions: 80.5 fails here and gives Percents80, and 30.9
    // falls through to Percents30.
    if (percent >= 81.0f && percent <= 100.0f)
        return Animations::Normal;
    if (percent >= 51.0f && percent < 81.0f)
        return Animations::Percents80;
    if (percent >= 31.0f && percent < 51.0f)
        return Animations::Percents50;
    return Animations::Percents30;
}

AnimationParametersController::AnimationComponent::AnimationComponent(kiln::Node* node) : node_(node)
{
    for (Animations level : kLevels)
    {
        const std::string_view name = AnimationName(level);
        // A missing entry marks a level that the panel has no timeline for.
        if (QethGames::Kiln::HasAnimation(node_, name))
            durations_.emplace(level, QethGames::Kiln::GetAnimationDuration(node_, name));
    }
}

void AnimationParametersController::AnimationComponent::Update(Animations level)
{
    // Ends the previous loop, and with it any other action running on this node.
    node_->stopAllActions();
    // The wait is the level's own length; a level the panel lacks has nothing to loop.
    const auto found = durations_.find(level);
    if (found == durations_.end())
        return;
    // The loop outlives this call, so it captures the node and its own copy of the name rather
    // than this object.
    kiln::Node* node = node_;
    const std::string name(AnimationName(level));
    // A timeline without length plays once: a loop of no length would never let the frame end.
    if (!(found->second > 0.0f))
    {
        QethGames::Kiln::PlayAnimation(node, name, false);
        return;
    }
    auto* play = kiln::CallFunc::create([node, name] { QethGames::Kiln::PlayAnimation(node, name, false); });
    auto* wait = kiln::DelayTime::create(found->second);
    // The call takes no time, so the wait alone sets the pace: a timeline of 0.5 seconds starts at
    // 0, 0.5, 1.0 and so on.
    node_->runAction(kiln::RepeatForever::create(kiln::Sequence::createWithTwoActions(play, wait)));
}

AnimationParametersController* AnimationParametersController::Create()
{
    return Kiln::Creation::Make<AnimationParametersController>();
}

void AnimationParametersController::OnLoad()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    ForSubtree(owner,
               [this](kiln::Node* node)
               {
                   if (QethGames::Kiln::HasAnimation(node, kPanelTimeline))
                       panels_.push_back(std::make_shared<AnimationComponent>(node));
               });
}

void AnimationParametersController::SetValue(float percent)
{
    const Animations level = LevelOf(percent);
    // Keeps a running loop from restarting on small changes: 79 to 78 does nothing, 51 to 50
    // switches to Percents50. The first value gets through, since LevelOf never returns None.
    if (level == level_)
        return;
    level_ = level;
    for (const std::shared_ptr<AnimationComponent>& panel : panels_)
        panel->Update(level);
}

} // namespace Velmora::MainScene
