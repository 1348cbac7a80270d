#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace QethGames::Utils
{
class IValueHandler
{
public:
    virtual ~IValueHandler() = default;
    // What the value returns may have changed: the handler reads it again itself.
    virtual void OnValueChanged() = 0;
};

class IValueDispatcher
{
public:
    virtual ~IValueDispatcher() = default;
    // The dispatcher does not own its handlers; a handler removes itself before it dies.
    virtual void AddHandler(IValueHandler* handler) = 0;
    virtual void RemoveHandler(IValueHandler* handler) = 0;
};

namespace Details
{
template <class Source, class T>
concept ValueSource = requires(Source& source)
{
    {
        source.Get()
        } -> std::convertible_to<T>;
};
} // namespace Details

// An observable value: read it at any time with Get; when it can change, its dispatcher tells the
// subscribed handlers that it did. A value made from a constant has no dispatcher. Copies share the
// dispatcher and the source.
template <class T> class Value
{
public:
    Value() = default;

    Value(T constant) : getter([constant = std::move(constant)]() -> T { return constant; }) {}

    template <class Source>
    requires Details::ValueSource<Source, T> Value(std::shared_ptr<Source> source)
        : dispatcher(source), getter([source = std::move(source)]() -> T { return source->Get(); })
    {
        static_assert(std::is_base_of_v<IValueDispatcher, Source>,
                      "a value's source announces its changes as an IValueDispatcher");
    }

    // Throws std::bad_function_call for a default-constructed value.
    T Get() const { return getter(); }

    const std::shared_ptr<IValueDispatcher>& GetDispatcher() const { return dispatcher; }

    // Subscribing to a value without a dispatcher does nothing.
    void AddHandler(IValueHandler* handler) const
    {
        if (dispatcher)
            dispatcher->AddHandler(handler);
    }
    void RemoveHandler(IValueHandler* handler) const
    {
        if (dispatcher)
            dispatcher->RemoveHandler(handler);
    }

private:
    std::shared_ptr<IValueDispatcher> dispatcher;
    std::function<T()> getter;
};
} // namespace QethGames::Utils
