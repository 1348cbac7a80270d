/*
 * Connects nodes to changing values: a binder is a component that subscribes to value dispatchers
 * and runs one update function, unanimated on load and animated on each change. The free functions
 * below suspend and resume the subscriptions of a whole subtree, attach a binder to a node, and
 * build ready binders for items and animations. The active flag of a subscription records whether
 * its handler is registered, and Add, suspend, resume and clearing all keep to it.
 */
#include "game/Kiln/ValueBinder.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/AnimationComponent.h"
#include "game/Kiln/ItemComponents.h"

namespace Velmora::Kiln
{

namespace
{

constexpr kiln::Logger logger{"TOOLKIT"};

// Visits the node itself, then its descendants depth first. The visitor must not add or remove
// children, since the child list is being iterated.
template <class Visit> void ForSubtree(kiln::Node* node, const Visit& visit)
{
    visit(node);
    for (kiln::Node* child : node->getChildren())
        ForSubtree(child, visit);
}

template <class Change> void ForEachSubscription(kiln::Node* node, const Change& change)
{
    if (node == nullptr)
        return;
    ForSubtree(node,
               [&change](kiln::Node* each)
               {
                   if (ValueBinder* binder = QethGames::Kiln::GetComponent<ValueBinder>(each))
                   {
                       for (ValueBinder::Subscription& subscription : binder->GetSubscriptions())
                           change(subscription);
                   }
               });
}

} // namespace

ValueBinder::ValueBinder(UpdateFunction update, std::size_t valueCount) : update_(std::move(update))
{
    // Reserved up front, so that adding up to this many subscriptions does not reallocate.
    subscriptions_.reserve(valueCount);
}

ValueBinder* ValueBinder::Finish(ValueBinder* binder)
{
    // A new object starts with one reference: failure gives it up here, and success leaves it to
    // the autorelease pool, so a caller that wants to keep the binder must retain or attach it.
    if (!binder->init())
    {
        binder->release();
        return nullptr;
    }
    binder->autorelease();
    return binder;
}

ValueBinder::~ValueBinder()
{
    // Emptied first, so that a notification arriving while the handlers are being removed finds no
    // update to run.
    update_ = nullptr;
    ClearSubscriptions();
}

void ValueBinder::Add(std::shared_ptr<QethGames::Utils::IValueDispatcher> dispatcher)
{
    if (dispatcher == nullptr)
        return;
    Subscription& subscription =
        subscriptions_.emplace_back(Subscription{std::move(dispatcher), this, false});
    // The handler is this binder, and active turns true only once it is registered.
    subscription.dispatcher->AddHandler(subscription.handler);
    subscription.active = true;
}

void ValueBinder::OnLoad()
{
    Update(false);
}

void ValueBinder::OnValueChanged()
{
    Update(true);
}

void ValueBinder::Update(bool animated)
{
    if (!update_)
        return;
    // The update may remove the node and so this binder: both live until it returns.
    kiln::RefPtr<ValueBinder> keep(this);
    UpdateFunction update = update_;
    update(animated);
}

void ValueBinder::ClearSubscriptions()
{
    for (auto it = subscriptions_.rbegin(); it != subscriptions_.rend(); ++it)
    {
        // A suspended subscription is no longer registered, so only its dispatcher is let go.
        if (it->active)
        {
            it->dispatcher->RemoveHandler(it->handler);
            it->active = false;
        }
        it->dispatcher.reset();
    }
    subscriptions_.clear();
    subscriptions_.shrink_to_fit();
}

} // namespace Velmora::Kiln

namespace Velmora::Kiln
{

void SuspendValueBinders(kiln::Node* node)
{
    ForEachSubscription(node,
                        [](ValueBinder::Subscription& subscription)
                        {
                            // Suspending twice removes the handler once, and resuming twice adds
                            // it once, so the calls need not be paired.
                            if (!subscription.active)
                                return;
                            subscription.dispatcher->RemoveHandler(subscription.handler);
                            subscription.active = false;
                        });
}

void ResumeValueBinders(kiln::Node* node)
{
    ForEachSubscription(node,
                        [](ValueBinder::Subscription& subscription)
                        {
                            if (subscription.active || subscription.dispatcher == nullptr ||
                                subscription.handler == nullptr)
                                return;
                            subscription.dispatcher->AddHandler(subscription.handler);
                            subscription.active = true;
                        });
}

bool AttachValueBinder(kiln::Node* node, ValueBinder* binder)
{
    if (node == nullptr || binder == nullptr)
        return false;
    // A refused binder that came through Finish still belongs to the autorelease pool, and its
    // destructor ends its subscriptions when the pool lets it go.
    if (node->addComponent(binder))
        return true;
    // A layout that names two bound handlers on one node loses the second: said, so it is seen.
    logger.warning("node \"{}\" keeps its first value binding: a node takes one", node->getName());
    return false;
}

void BindItem(kiln::Node* node, const QethGames::Utils::Value<std::string_view>& value)
{
    if (node == nullptr)
        return;
    // The node is captured as a plain pointer, because an attached binder belongs to the node and
    // a retaining capture would form a cycle. The component is looked up on each update, so one
    // added after the binding is found too.
    auto update = [node, value](bool)
    {
        if (ItemComponent* item = QethGames::Kiln::GetComponent<ItemComponent>(node))
            item->Set(value.Get());
    };
    AttachValueBinder(node, ValueBinder::Create(std::move(update), value));
}

void BindAnimation(kiln::Node* node, const QethGames::Utils::Value<std::string_view>& value)
{
    if (node == nullptr)
        return;
    auto update = [node, value](bool)
    {
        // Looked up on each update as well: without a component or an animation this update does
        // nothing, and the next change tries again.
        const auto* component = QethGames::Kiln::GetComponent<QethGames::Kiln::AnimationComponent>(node);
        if (component == nullptr || component->GetAnimation() == nullptr)
            return;
        QethGames::Kiln::IAnimation::Timeline timeline;
        timeline.name = std::string(value.Get());
        component->GetAnimation()->Play(0, timeline, nullptr, 1.0f);
    };
    AttachValueBinder(node, ValueBinder::Create(std::move(update), value));
}

} // namespace Velmora::Kiln
