#pragma once

// What the analytics tests share: a client that records every call with its parameters' kinds, and a
// main queue whose tasks the test runs itself.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/System/Calendar.h"
#include "framework/System/Time.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/Statistics/IStatisticsReporter.h"
#include "game/Statistics/State.h"
#include "game/Statistics/UserIdentifier.h"
#include "platform/foundation/TimeZone.h"

namespace Velmora::Statistics::Testing
{

// A parameter's kind and value as a word, for comparing whole calls at once.
inline std::string KindOf(const kiln::Value& value)
{
    switch (value.getType())
    {
    case kiln::Value::Int32Word:
        return "int " + std::to_string(value.asInt());
    case kiln::Value::Float:
        return "float " + std::to_string(value.asFloat());
    case kiln::Value::Double:
        return "double " + std::to_string(value.asDouble());
    case kiln::Value::Bool:
        return value.asBool() ? "bool true" : "bool false";
    case kiln::Value::String:
        return "text " + value.asString();
    default:
        return "other";
    }
}

using Described = std::map<std::string, std::string>;

inline Described Describe(const kiln::ValueMap& params)
{
    Described described;
    for (const auto& [key, value] : params)
        described[key] = KindOf(value);
    return described;
}

// One call of a client: "event", "json" or "properties", the name (empty for properties) and the
// parameters described (a JSON text under "json").
// An event is written {name, params}.
struct Call
{
    Call(std::string name_, Described params_ = {})
        : kind("event"), name(std::move(name_)), params(std::move(params_))
    {
    }
    Call(std::string kind_, std::string name_, Described params_)
        : kind(std::move(kind_)), name(std::move(name_)), params(std::move(params_))
    {
    }

    std::string kind;
    std::string name;
    Described params;

    bool operator==(const Call&) const = default;
};

inline Call Event(std::string name, Described params = {})
{
    return Call(std::move(name), std::move(params));
}
inline Call Properties(Described params)
{
    return Call("properties", "", std::move(params));
}
inline Call Json(std::string name, std::string json)
{
    return Call("json", std::move(name), {{"json", std::move(json)}});
}

class RecordingClient : public IStatisticsReporter
{
public:
    void ReportEvent(const std::string& name, const kiln::ValueMap& params) override
    {
        calls.push_back(Event(name, Describe(params)));
    }
    void ReportEventJson(const std::string& name, const std::string& paramsJson) override
    {
        calls.push_back(Json(name, paramsJson));
    }
    void SetUserProperties(const kiln::ValueMap& properties) override
    {
        calls.push_back(Properties(Describe(properties)));
    }

    // The names of the events, in order.
    std::vector<std::string> EventNames() const
    {
        std::vector<std::string> names;
        for (const Call& call : calls)
            if (call.kind == "event")
                names.push_back(call.name);
        return names;
    }

    std::vector<Call> calls;
};

// Tasks handed over by other threads, run on the test's thread when it asks.
class MainQueue
{
public:
    std::function<void(std::function<void()>)> Get()
    {
        return [this](std::function<void()> task)
        {
            const std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            arrived_.notify_all();
        };
    }
    // Waits (bounded) for one task, then runs it.
    bool RunOne()
    {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, std::chrono::seconds(15), [&] { return !tasks_.empty(); }))
            return false;
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        return true;
    }
    // Runs what is queued now, without waiting.
    std::size_t RunQueued()
    {
        std::deque<std::function<void()>> ready;
        {
            const std::lock_guard lock(mutex_);
            ready.swap(tasks_);
        }
        for (auto& task : ready)
            task();
        return ready.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> tasks_;
};

// ---- Clocks and records ---------------------------------------------------------------------------------

inline constexpr long long kMarch5Midnight = 1709596800; // 2024-03-05 00:00:00 UTC

// The wall clock of a calendar in UTC, set by the test.
class SettableClock : public platform::foundation::WallClock
{
public:
    long long seconds() const override { return now; }
    long long microseconds() const override { return now * 1000000; }
    long long now = kMarch5Midnight + 10 * 3600;
};

// A duration clock set by the test.
class ManualTime : public QethGames::System::ITime
{
public:
    double ToSeconds(unsigned long long units) override { return static_cast<double>(units); }
    unsigned long long FromSeconds(double seconds) override
    {
        return static_cast<unsigned long long>(seconds);
    }
    double Now() override { return now; }
    double now = 1000.0;
};

class FixedIdentifierProvider : public IUserIdentifierProvider
{
public:
    std::string GetUserIdentifier() override { return "installation-id"; }
};

inline State::IdentifierSource FixedIdentifier()
{
    return [] { return std::make_unique<FixedIdentifierProvider>(); };
}

// A calendar in UTC over the clock.
inline std::shared_ptr<QethGames::System::ICalendar> CalendarOver(std::shared_ptr<SettableClock> clock)
{
    return std::make_shared<QethGames::System::DefaultCalendar>(platform::foundation::fixedOffsetTimeZone(0),
                                                                std::move(clock));
}

// A record loaded from the saved keys, with a fixed identifier.
inline std::shared_ptr<State> LoadedState(const std::shared_ptr<QethGames::System::ICalendar>& calendar,
                                          const kiln::ValueMap& saved = {})
{
    return State::Load(calendar, saved, FixedIdentifier());
}

// The game's own jobs and items, without the tower table's file.
inline std::shared_ptr<SettingsContext> BuiltInTables()
{
    auto tables = std::make_shared<SettingsContext>();
    tables->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
    tables->library = std::make_shared<Settings::Library>(*tables->balance, *tables->towers);
    return tables;
}

} // namespace Velmora::Statistics::Testing
