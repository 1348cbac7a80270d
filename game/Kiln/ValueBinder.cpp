#include "game/Kiln/ValueBinder.h"

#include <utility>

namespace Velmora::Kiln
{

ValueBinder::ValueBinder(UpdateFunction update, std::size_t valueCount) : update_(std::move(update))
{
    subscriptions_.reserve(valueCount);
}

ValueBinder* ValueBinder::Finish(ValueBinder* binder)
{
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
    update_ = nullptr;
    ClearSubscriptions();
}

void ValueBinder::Add(std::shared_ptr<QethGames::Utils::IValueDispatcher> dispatcher)
{
    if (dispatcher == nullptr)
        return;
    Subscription& subscription =
        subscriptions_.emplace_back(Subscription{std::move(dispatcher), this, false});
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
