/*
 * Runs the gain dialog as a chain of timeline plays, each completion starting the next: Show plays
 * the opening, OnOpened starts the stay and launches sparkles and coins, and OnStayed plays the
 * closing and then closes the dialog found on the same node. Hide is the way in from outside, and
 * closed_ tells it whether the chain has already played the closing.
 */
#include "game/Animation/AnimationMoneyLayer.h"

#include <new>

#include "engine/2d/ParticleSystem.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Animation/AnimationContext.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/Presenter.h"

namespace Velmora
{

namespace
{

kiln::ParticleSystem* SparklesOf(kiln::Node* layer)
{
    return dynamic_cast<kiln::ParticleSystem*>(QethGames::Kiln::FindNode(layer, "Particle"));
}

} // namespace

AnimationMoneyLayer* AnimationMoneyLayer::Create(std::weak_ptr<AnimationContext> context)
{
    return Kiln::Initialized(new (std::nothrow) AnimationMoneyLayer(std::move(context)));
}

void AnimationMoneyLayer::Show()
{
    closed_ = false;
    if (kiln::ParticleSystem* sparkles = SparklesOf(this))
        sparkles->stopSystem();
    // The completions live in the layer's own animation, so the layer is there whenever one runs; holding
    // it from there would keep it for ever when a play never ends.
    Scene::PlayThen(this, "Open", [this] { OnOpened(); });
}

void AnimationMoneyLayer::OnOpened()
{
    Scene::PlayThen(this, "Stay", [this] { OnStayed(); });
    if (kiln::ParticleSystem* sparkles = SparklesOf(this))
        sparkles->resetSystem();
    kiln::Node* icon = QethGames::Kiln::FindNode(this, "Icon");
    // Searched from the root, since the counter lies outside this layer.
    kiln::Node* counter =
        Kiln::FindMarkedNode(QethGames::Kiln::GetRoot(this), {"MoneyParticle", "StopTarget"});
    // Without either node only the coins are left out; the stay is already playing, so the dialog
    // still closes.
    if (icon == nullptr || counter == nullptr)
        return;
    if (const std::shared_ptr<AnimationContext> context = context_.lock())
        context->FlyCoins(icon, counter, this);
}

void AnimationMoneyLayer::OnStayed()
{
    Scene::PlayThen(this, "Close",
                    [this]
                    {
                        // Set before the dialog is closed, so that a Hide called from that closing
                        // reports back at once and does not play the animation again.
                        closed_ = true;
                        // Closing the dialog may release the layer.
                        const kiln::RefPtr<AnimationMoneyLayer> keep(this);
                        if (auto* dialog = QethGames::Kiln::GetComponent<Scene::DialogComponent>(this))
                            dialog->Close();
                    });
}

void AnimationMoneyLayer::Hide(std::function<void()> onHidden)
{
    if (closed_)
    {
        if (onHidden)
            onHidden();
        return;
    }
    Scene::PlayThen(this, "Close", std::move(onHidden));
}

} // namespace Velmora
