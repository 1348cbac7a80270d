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
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Kiln/Component.h"
#include "framework/Text/Formatter.h"
#include "framework/Text/IsSameTemplate.h"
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

// Pre-order walks of the subtree (the node first): every active subscription of a value binder leaves
// its dispatcher, or every inactive one with a dispatcher and a handler joins it again. Neither refreshes
// the node. Null does nothing.
void SuspendValueBinders(kiln::Node* node);
void ResumeValueBinders(kiln::Node* node);

// Adds the binder to the node; false (and the binder is dropped) when it could not be made or the node
// already has one.
bool AttachValueBinder(kiln::Node* node, ValueBinder* binder);

namespace Details
{
// A formatter's parameter from a value's content: a parameter that is itself a value gets a constant.
template <class Parameter, class T> Parameter ToFormatterArgument(T&& content)
{
    using Plain = std::remove_cvref_t<Parameter>;
    if constexpr (QethGames::Utils::IsSameTemplateV<Plain, QethGames::Utils::Value>)
        return Plain(std::forward<T>(content));
    else
        return static_cast<Plain>(std::forward<T>(content));
}
} // namespace Details

// The label shows the formatter's text of the values' current contents, passed in order, from the load
// pass on and after every change of any of them.
template <class Widget, class... Parameters, class... Ts>
requires(sizeof...(Parameters) ==
         sizeof...(Ts)) void BindLabel(Widget* label, QethGames::Text::Formatter<Parameters...> formatter,
                                       const QethGames::Utils::Value<Ts>&... values)
{
    if (label == nullptr)
        return;
    auto update = [label, formatter = std::move(formatter), values...](bool)
    { label->setString(formatter(Details::ToFormatterArgument<Parameters>(values.Get())...)); };
    AttachValueBinder(label, ValueBinder::Create(std::move(update), values...));
}

// The label shows the text as it is.
template <class Widget> void BindLabel(Widget* label, const QethGames::Utils::Value<std::string>& value)
{
    if (label == nullptr)
        return;
    AttachValueBinder(label,
                      ValueBinder::Create([label, value](bool) { label->setString(value.Get()); }, value));
}

// The node's item component (an image, a visibility switch) is set to the value's text; nothing on a node
// without one.
void BindItem(kiln::Node* node, const QethGames::Utils::Value<std::string_view>& value);
// Plays the timeline the value names once on the node's animation; nothing on a node without one.
void BindAnimation(kiln::Node* node, const QethGames::Utils::Value<std::string_view>& value);

} // namespace Velmora::Kiln
