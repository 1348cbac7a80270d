/*
 * Tests a readable value that is either a constant or a view of a shared source object which
 * announces its changes. Counter plays the source and Mirror the subscriber: an increment changes
 * the count, notifies the handlers, and each mirror reads its value again. Subscribing goes
 * through the value itself, so a mirror needs no knowledge of the source. Copies of a value share
 * the source and keep it alive.
 */
#include "framework/Utils/Value.h"

#include "base/HandlerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace
{
using QethGames::Utils::IValueDispatcher;
using QethGames::Utils::IValueHandler;
using QethGames::Utils::Value;

// A game object whose state a value reads; it announces changes through a handler list.
class Counter : public IValueDispatcher
{
public:
    void AddHandler(IValueHandler* handler) override { handlers.Add(handler, 0); }
    void RemoveHandler(IValueHandler* handler) override { handlers.Remove(handler); }
    int Get() const { return count; }
    void Increment()
    {
        // The count has to change before the notification, because handlers read it back while
        // they are being notified.
        ++count;
        handlers.Notify(&IValueHandler::OnValueChanged);
    }
    std::size_t HandlerCount() const { return handlers.Count(); }

private:
    int count = 0;
    Velmora::HandlerList<IValueHandler> handlers;
};

// Mirrors a value the way a bound label does: re-reads it on every notification.
class Mirror : public IValueHandler
{
public:
    explicit Mirror(Value<long long> value_) : value(std::move(value_))
    {
        // The first read is explicit, since subscribing alone reports nothing; without it seen
        // would stay at -1 until the first change.
        value.AddHandler(this);
        seen = value.Get();
    }
    // The source was given this object's address, so the mirror must leave before it is gone. Its
    // own value member still holds the source at this point, because members are destroyed after
    // the destructor body.
    ~Mirror() override { value.RemoveHandler(this); }
    void OnValueChanged() override
    {
        seen = value.Get();
        ++notifications;
    }

    Value<long long> value;
    long long seen = -1;
    int notifications = 0;
};

TEST(ObservableValue, ConstantHasNoDispatcher)
{
    const Value<bool> flag(false);
    EXPECT_FALSE(flag.Get());
    EXPECT_EQ(flag.GetDispatcher(), nullptr);
    Mirror mirror(Value<long long>(42LL)); // subscribing to a constant does nothing
    EXPECT_EQ(mirror.seen, 42);

    const Value<std::string> text(std::string("abc"));
    const Value<std::string> copy = text;
    EXPECT_EQ(copy.Get(), "abc");
}

TEST(ObservableValue, CopiesOfOneSourceShareStateAndDispatcher)
{
    auto counter = std::make_shared<Counter>();
    const Value<long long> value(counter); // int converts to long long
    const Value<long long> copy = value;
    // Compared as dispatcher pointers, because the value exposes its source only through that
    // interface.
    EXPECT_EQ(value.GetDispatcher().get(), static_cast<IValueDispatcher*>(counter.get()));
    EXPECT_EQ(copy.GetDispatcher(), value.GetDispatcher());
    {
        Mirror first(value);
        Mirror second(copy);
        counter->Increment();
        counter->Increment();
        EXPECT_EQ(first.seen, 2);
        EXPECT_EQ(second.seen, 2);
        EXPECT_EQ(first.notifications, 2);
        EXPECT_EQ(second.notifications, 2);
        EXPECT_EQ(counter->HandlerCount(), 2u);
    }
    EXPECT_EQ(counter->HandlerCount(), 0u); // the mirrors unsubscribed
    EXPECT_EQ(copy.Get(), 2);
}

TEST(ObservableValue, ValueKeepsItsSourceAlive)
{
    // Observes the counter without owning it, so expired() tells whether the value still holds it.
    std::weak_ptr<Counter> watch;
    Value<long long> value;
    {
        auto counter = std::make_shared<Counter>();
        counter->Increment();
        watch = counter;
        // Moving the pointer leaves the value as the only owner once the block ends.
        value = Value<long long>(std::move(counter));
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(value.Get(), 1);
    // Assigning a constant drops the source, and with it the last reference to the counter.
    value = Value<long long>(7LL);
    EXPECT_TRUE(watch.expired());
}

TEST(ObservableValue, DefaultConstructedValueThrowsOnRead)
{
    const Value<int> empty;
    // The exception is the one an empty std::function throws when called.
    EXPECT_THROW(empty.Get(), std::bad_function_call);
    EXPECT_EQ(empty.GetDispatcher(), nullptr);
}

// Has a Get, but its string result cannot become an int.
struct NotASource
{
    std::string Get() const { return "x"; }
};

// The source constructor takes part only when the source's Get converts to the value type.
static_assert(std::is_constructible_v<Value<long long>, std::shared_ptr<Counter>>);
// Counter's Get returns an int, which does not convert to a string_view.
static_assert(!std::is_constructible_v<Value<std::string_view>, std::shared_ptr<Counter>>);
static_assert(!std::is_constructible_v<Value<int>, std::shared_ptr<NotASource>>);
} // namespace
