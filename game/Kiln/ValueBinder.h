#pragma once

// A node component that keeps a node in step with observable values: it calls its update function once
// when the node's layout has been loaded (not animated) and again after every change of a bound value
// (animated). The node owns the binder; the binder owns its update function and shares the values'
// dispatchers, so the subscriptions and whatever the update function holds end with the node. A node
// carries at most one binder: a second one is refused by the node and dies at the next drain. Main
// thread only.

#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "framework/Kiln/Component.h"
#include "framework/Utils/Value.h"

namespace Velmora::Kiln
{

class ValueBinder : public QethGames::Kiln::Component<ValueBinder>,
                    public QethGames::Kiln::ILoadable,
                    public QethGames::Utils::IValueHandler
{
public:
    // Called with true when the refresh follows a change, false for the one after loading.
    using UpdateFunction = std::function<void(bool)>;

    struct Subscription
    {
        std::shared_ptr<QethGames::Utils::IValueDispatcher> dispatcher;
        QethGames::Utils::IValueHandler* handler = nullptr;
        bool active = false;
    };

    // Subscribes to every value that has a dispatcher (a constant has none and adds no subscription).
    // Autoreleased; null when allocation or init fails. The caller adds it to the node.
    template <class... Ts>
    [[nodiscard]] static ValueBinder* Create(UpdateFunction update,
                                             const QethGames::Utils::Value<Ts>&... values)
    {
        auto* binder = new (std::nothrow) ValueBinder(std::move(update), sizeof...(Ts));
        if (binder == nullptr)
            return nullptr;
        (binder->Add(values.GetDispatcher()), ...);
        return Finish(binder);
    }

    // Drops the update function first (and what it holds), then leaves every dispatcher.
    ~ValueBinder() override;

    void OnLoad() override;
    void OnValueChanged() override;

    // Registers with the dispatcher; nothing for null.
    void Add(std::shared_ptr<QethGames::Utils::IValueDispatcher> dispatcher);

    const std::vector<Subscription>& GetSubscriptions() const { return subscriptions_; }
    // For suspending and resuming the subscriptions of a pooled node (NodeCache).
    std::vector<Subscription>& GetSubscriptions() { return subscriptions_; }

private:
    ValueBinder(UpdateFunction update, std::size_t valueCount);
    // Runs init: the binder autoreleased, or null (and released) when init fails.
    static ValueBinder* Finish(ValueBinder* binder);
    void Update(bool animated);
    void ClearSubscriptions();

    std::vector<Subscription> subscriptions_;
    UpdateFunction update_;
};

} // namespace Velmora::Kiln
