#pragma once

// The application-level reporters: notices of the application, the slot machine, transport sales, and
// user properties given as JSON text. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "game/Statistics/Aggregate.h"
#include "game/Statistics/IGameReporter.h"

namespace Velmora::Statistics
{

class IReporter
{
public:
    virtual ~IReporter() = default;
    // No reporter does anything here.
    virtual void Reserved() = 0;
    // The daily bonus of this day was collected.
    virtual void ReportDailyBonus(int day) = 0;
    // A new highest character age over all games.
    virtual void SetMaxCharacterAge(int age) = 0;
    // A new best job over all games.
    virtual void SetBestCharacterJob(std::string_view job) = 0;
    // The answer to the push-notification permission request.
    virtual void ReportPushNotifications(bool enabled) = 0;
};

class AggregateReporter final : public Aggregate<IReporter>
{
public:
    using Aggregate::Aggregate;

    void Reserved() override
    {
        Each([](IReporter& r) { r.Reserved(); });
    }
    void ReportDailyBonus(int day) override
    {
        Each([&](IReporter& r) { r.ReportDailyBonus(day); });
    }
    void SetMaxCharacterAge(int age) override
    {
        Each([&](IReporter& r) { r.SetMaxCharacterAge(age); });
    }
    void SetBestCharacterJob(std::string_view job) override
    {
        Each([&](IReporter& r) { r.SetBestCharacterJob(job); });
    }
    void ReportPushNotifications(bool enabled) override
    {
        Each([&](IReporter& r) { r.ReportPushNotifications(enabled); });
    }
};

class ISlotReporter
{
public:
    virtual ~ISlotReporter() = default;
    // cohort: the class of the amount won ("100k_500k").
    virtual void ReportWinCoins(std::string cohort) = 0;
    virtual void ReportJackpot() = 0;
};

class ITransportSellReporter
{
public:
    virtual ~ITransportSellReporter() = default;
    virtual void ReportTransportSell(const CharacterSnapshot& character, const std::string& transportId) = 0;
};

class AggregateTransportSellReporter final : public Aggregate<ITransportSellReporter>
{
public:
    using Aggregate::Aggregate;

    void ReportTransportSell(const CharacterSnapshot& character, const std::string& transportId) override
    {
        Each([&](ITransportSellReporter& r) { r.ReportTransportSell(character, transportId); });
    }
};

class IUserPropertysReporter
{
public:
    virtual ~IUserPropertysReporter() = default;
    // The properties as the text of a JSON object; other texts set nothing.
    virtual void SetUserPropertiesJson(std::string propertiesJson) = 0;
};

class AggregateUserPropertysReporter final : public Aggregate<IUserPropertysReporter>
{
public:
    using Aggregate::Aggregate;

    void SetUserPropertiesJson(std::string propertiesJson) override
    {
        Each([&](IUserPropertysReporter& r) { r.SetUserPropertiesJson(propertiesJson); });
    }
};

// Derives user properties from the install-attribution client's conversion data and hands them, as the
// text of a JSON object (empty on failure), to its handler on the main thread.
class IUserPropsTask
{
public:
    virtual ~IUserPropsTask() = default;
    virtual void SetHandler(std::function<void(std::string)> handler) = 0;
};

} // namespace Velmora::Statistics
