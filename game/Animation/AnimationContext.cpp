/*
 * Animates coin gains around a balance that pairs an amount with a flag, where the flag selects
 * the delayed effects. BindNodeLoader registers callbacks on a layout loader; as a layout loads,
 * they attach binders to its nodes, and balance changes then start engine actions on those same
 * nodes. ShowMoneyLayer needs a loader that was bound earlier and is still alive, and the layer it
 * shows calls back into FlyCoins through a weak pointer to the context.
 */
#include "game/Animation/AnimationContext.h"

#include <cmath>
#include <utility>

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/PropertyActions.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Animation/AnimationMoneyLayer.h"
#include "game/Animation/MoneySparkComponent.h"
#include "game/Kiln/AnimatedValue.h"
#include "game/Kiln/ValueBinder.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/Presenter.h"

namespace Velmora
{

namespace
{

using Balance = BalanceContext::BalanceValue;
using Formatter = QethGames::Text::Formatter<Coins>;
using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;

// The label waits this long after a gain before it counts; the spin starts then too.
constexpr float kGainDelay = 1.0f;
// The counter's sparkles restart this long after a gain.
constexpr float kSparkleDelay = 1.5f;

// The centre of the node's content box in world space (in its own space the box starts at the origin,
// whatever its anchor).
kiln::Vec2 WorldCentre(const kiln::Node* node)
{
    const kiln::Size size = node->getContentSize();
    return node->convertToWorldSpace(kiln::Vec2(size.width * 0.5f, size.height * 0.5f));
}

// The vector scaled to length 1; zero for a zero vector.
void Unit(double& x, double& y)
{
    // The length is tested before dividing because FlyCoins passes a zero vector when source and
    // target share a centre.
    const double length = std::hypot(x, y);
    if (length > 0.0)
    {
        x /= length;
        y /= length;
    }
    else
    {
        x = 0.0;
        y = 0.0;
    }
}

// The context is held weakly, so a loader that outlives it does not keep it alive; a layer made
// after that still plays but sends no coins.
struct MoneyLayerFactory
{
    std::weak_ptr<AnimationContext> context;
    kiln::Node* Create() const { return AnimationMoneyLayer::Create(context); }
};

// Shows an unflagged change at once and a flagged one after the delay. Both ways end in showNow,
// which reads the balance when it runs: if 100 gains 50 with the flag and 30 is spent without it
// half a second later, the label heads for 120 straight away, and the delayed call finds 120 too.
void BindAnimatedLabel(kiln::ui::Text* label, const Balance& balance, const Formatter& formatter)
{
    using Value = Kiln::AnimatedValue<Coins>;
    const std::shared_ptr<Value> shown =
        Value::Create(label, [label, formatter](Coins coins) { label->setString(formatter(coins)); });
    // Stops the count running, then shows the balance as it is now.
    const auto showNow = [label, shown, balance](bool animated)
    {
        // Without this, a count still running would go on writing its older figures over the new
        // one.
        label->stopActionByTag(Value::Tag());
        const Coins coins = balance.Get().first;
        if (animated)
            shown->SetAnimated(coins);
        else
            shown->Set(coins);
    };
    Kiln::ValueBinder* binder = Kiln::ValueBinder::Create(
        [label, balance, showNow](bool animated)
        {
            if (!balance.Get().second)
            {
                showNow(animated);
                return;
            }
            // Delayed updates are not tagged: each one that runs starts from the figure shown then.
            label->runAction(kiln::Sequence::create(
                kiln::DelayTime::create(kGainDelay),
                kiln::CallFunc::create([showNow, animated] { showNow(animated); }), nullptr));
        },
        balance);
    if (binder != nullptr)
        (void)label->addComponent(binder); // a node carries one binder; a second one is refused
}

// The component does the stopping and restarting, the binder only decides when. Because a node
// takes one binder, this role needs a different node from the label and spin roles.
void BindSparkle(kiln::Node* node, const Balance& balance)
{
    if (MoneySparkComponent* sparkle = MoneySparkComponent::Create())
        (void)node->addComponent(sparkle);
    Kiln::ValueBinder* binder = Kiln::ValueBinder::Create(
        [node, balance](bool)
        {
            if (!balance.Get().second)
                return;
            if (auto* sparkle = QethGames::Kiln::GetComponent<MoneySparkComponent>(node))
                sparkle->Play(kSparkleDelay);
        },
        balance);
    if (binder != nullptr)
        (void)node->addComponent(binder);
}

// Two sequences run side by side, since a single one would scale first and turn afterwards.
// Counted from the gain, the node grows and tilts from 1.0 s to 1.5 s and is back by 1.8 s. The
// targets are absolute, so the way back ends at scale 1 and rotation 0.
void BindSpin(kiln::Node* node, const Balance& balance)
{
    Kiln::ValueBinder* binder = Kiln::ValueBinder::Create(
        [node, balance](bool)
        {
            if (!balance.Get().second)
                return;
            node->runAction(kiln::Sequence::create(
                kiln::DelayTime::create(kGainDelay), kiln::ScaleTo::create(0.5f, 1.3f),
                kiln::EaseBackOut::create(kiln::ScaleTo::create(0.3f, 1.0f)), nullptr));
            node->runAction(kiln::Sequence::create(
                kiln::DelayTime::create(kGainDelay), kiln::RotateTo::create(0.5f, 15.0f),
                kiln::EaseBackOut::create(kiln::RotateTo::create(0.3f, 0.0f)), nullptr));
        },
        balance);
    if (binder != nullptr)
        (void)node->addComponent(binder);
}

} // namespace

AnimationContext::AnimationContext(kiln::Node* node, std::shared_ptr<Scene::Presenter> presenter)
    : node_(node), presenter_(std::move(presenter))
{
}

std::shared_ptr<AnimationContext> AnimationContext::Create(kiln::Node* node,
                                                           std::shared_ptr<Scene::Presenter> presenter)
{
    // The constructor is private, out of make_shared's reach. Shared ownership from the start is
    // what lets BindNodeLoader hand out weak_from_this.
    return std::shared_ptr<AnimationContext>(new AnimationContext(node, std::move(presenter)));
}

Loader AnimationContext::BindNodeLoader(Balance balance, Formatter formatter, Loader loader)
{
    KILN_CHECK_RETURN(loader != nullptr, loader, "ANIMATION: no loader to bind the money show to");
    loader->RegisterFactory("AnimationMoneyLayer", MoneyLayerFactory{weak_from_this()});
    loader->RegisterHandler<kiln::ui::Text>(
        "AnimatedBalanceLabel",
        [balance, formatter](kiln::ui::Text* label, std::string_view, std::string_view)
        { BindAnimatedLabel(label, balance, formatter); });
    loader->RegisterHandler("MoneySparkAnimation",
                            [balance](kiln::Node* node, std::string_view, std::string_view)
                            { BindSparkle(node, balance); });
    loader->RegisterHandler("MoneySpinAnimation", [balance](kiln::Node* node, std::string_view,
                                                            std::string_view) { BindSpin(node, balance); });
    loader_ = loader;
    return loader;
}

kiln::Node* AnimationContext::ShowMoneyLayer()
{
    const Loader loader = loader_.lock();
    KILN_CHECK_RETURN(loader != nullptr, nullptr, "ANIMATION: the gain dialog has no loader yet");
    Scene::DialogComponent* dialog = Scene::DialogComponent::Create(presenter_, "AnimationMoneyLayer");
    if (dialog == nullptr)
        return nullptr;
    // Keeps the component alive until the node owns it, and lets go of it when the layout fails to
    // load.
    const kiln::RefPtr<Scene::DialogComponent> keep(dialog);
    Scene::PresentableNode* node = Scene::LoadDialogLayout(
        presenter_, loader, kGainLayout,
        [dialog](const Loader& child) { Scene::DialogContext::BindNodeLoader(dialog, child); });
    if (node == nullptr)
        return nullptr;
    // Attached before Show because the layer looks the dialog up among its own components when it
    // closes itself.
    node->addComponent(dialog);
    dialog->Show();
    return node;
}

void AnimationContext::FlyCoins(kiln::Node* source, kiln::Node* target, kiln::Node* layer) const
{
    kiln::Node* parent = layer != nullptr ? layer : node_;
    KILN_CHECK_RETURN(source != nullptr && target != nullptr && parent != nullptr, ,
                      "ANIMATION: coins need a source, a target and a layer");
    const kiln::Vec2 start = WorldCentre(source);
    const kiln::Vec2 end = WorldCentre(target);

    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    // Comes to about 0.235 of the distance, so the curve keeps its shape at every range. From (0,
    // 0) to (340, 0) the bend is 80, the first control point is (0, -80) and the second is (80,
    // -80).
    const double bend = std::hypot(dx, dy) / 170.0 * 80.0 * 0.5;
    // The curve leaves a quarter turn clockwise of the straight way, then bends along it.
    double nx = dy;
    double ny = -dx;
    Unit(nx, ny);
    const kiln::Vec2 first(static_cast<float>(start.x + bend * nx), static_cast<float>(start.y + bend * ny));
    double mx = -(static_cast<double>(first.y) - start.y);
    double my = static_cast<double>(first.x) - start.x;
    Unit(mx, my);
    const kiln::Vec2 second(static_cast<float>(first.x + bend * mx), static_cast<float>(first.y + bend * my));
    const kiln::BezierConfig curve{end, first, second};

    for (int i = 0; i < kCoinCount; ++i)
    {
        kiln::Sprite* coin = kiln::Sprite::createWithSpriteFrameName(kCoinFrame);
        if (coin == nullptr)
            continue;
        coin->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
        parent->addChild(coin);
        coin->setPosition(start);
        // Hides the coin until its own delay is over.
        coin->setScale(0.0f);
        // The five coins leave at 0, 0.1, 0.2, 0.3 and 0.4 s.
        const float delay = static_cast<float>(i) * 0.5f / static_cast<float>(kCoinCount);
        // The flight ends 1.0 s after the delay, the growth below would end at 1.1 s. Removal with
        // cleanup stops both, so a coin vanishes on arrival at a scale of about 1.18.
        coin->runAction(kiln::Sequence::create(
            kiln::DelayTime::create(delay), kiln::EaseOut::create(kiln::BezierTo::create(1.0f, curve), 0.4f),
            kiln::RemoveSelf::create(true), nullptr));
        coin->runAction(kiln::Sequence::create(kiln::DelayTime::create(delay),
                                               kiln::ScaleTo::create(0.1f, 1.0f),
                                               kiln::ScaleTo::create(1.0f, 1.2f), nullptr));
    }
}

} // namespace Velmora
