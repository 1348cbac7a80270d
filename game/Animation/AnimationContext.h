#pragma once

// The money show: the gain dialog with its coin and sparkles, coins flying to the balance counter, and
// the counter's roles in the main screen's layouts (its label counting up late, its sparkles and its spin
// when the balance gains with the effect). Main thread only.

#include <memory>
#include <string_view>

#include "framework/Text/Formatter.h"
#include "game/BalanceContext/BalanceContext.h"
#include "game/Quantities/Coins.h"

namespace kiln
{
class Node;
}

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora
{

namespace Scene
{
class Presenter;
}

class AnimationContext : public std::enable_shared_from_this<AnimationContext>
{
public:
    static constexpr std::string_view kGainLayout = "Scenes/GUI/AnimationGain.ksb";
    // The picture of a flying coin.
    static constexpr const char* kCoinFrame = "money_no_bg.png";
    static constexpr int kCoinCount = 5;

    // The node (borrowed, it must outlive the context) receives flying coins when no layer is given.
    [[nodiscard]] static std::shared_ptr<AnimationContext>
    Create(kiln::Node* node, std::shared_ptr<Scene::Presenter> presenter);

    // Registers the factory "AnimationMoneyLayer" and the handlers "AnimatedBalanceLabel" (text widgets),
    // "MoneySparkAnimation" and "MoneySpinAnimation", and keeps the loader for the gain dialog. Returns the
    // loader.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(BalanceContext::BalanceValue balance, QethGames::Text::Formatter<Coins> formatter,
                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader);

    // Shows the gain dialog through the presenter; it closes itself when its show ends. Its root, or null
    // (logged) without a loader or a layout.
    kiln::Node* ShowMoneyLayer();

    // Five coins fly from the source's centre to the target's centre, in the layer (or the context's node).
    void FlyCoins(kiln::Node* source, kiln::Node* target, kiln::Node* layer = nullptr) const;

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> GetLoader() const { return loader_.lock(); }

private:
    AnimationContext(kiln::Node* node, std::shared_ptr<Scene::Presenter> presenter);

    kiln::Node* node_;
    std::shared_ptr<Scene::Presenter> presenter_;
    // Held weakly: a play-through's loader, whose handlers hold the play-through, goes with it.
    std::weak_ptr<QethGames::KilnStudio::NodeLoader> loader_;
};

} // namespace Velmora
