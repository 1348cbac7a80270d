#pragma once

#include <memory>

#include "game/Scene/PresentableNode.h"

namespace Velmora
{

class AnimationContext;

// The gain dialog's root: "Open", then "Stay" with its sparkles and the coins flying from its "Icon" to
// the screen's balance counter (the node marked "MoneyParticle" and "StopTarget"), then "Close", after
// which it closes its dialog.
class AnimationMoneyLayer : public Scene::PresentableNode
{
public:
    // Autoreleased; null when allocation or init fails. The context is held weakly.
    [[nodiscard]] static AnimationMoneyLayer* Create(std::weak_ptr<AnimationContext> context);

    void Show() override;
    // Plays "Close", then calls the function; at once when the layer has already closed by itself.
    void Hide(std::function<void()> onHidden) override;

private:
    explicit AnimationMoneyLayer(std::weak_ptr<AnimationContext> context) : context_(std::move(context)) {}

    void OnOpened();
    void OnStayed();

    std::weak_ptr<AnimationContext> context_;
    // Its own closing has run: the dialog's closing has nothing left to play.
    bool closed_ = false;
};

} // namespace Velmora
