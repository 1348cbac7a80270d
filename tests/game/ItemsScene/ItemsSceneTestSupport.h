#pragma once

// Helpers of the items screen's tests: conditions that the test switches by hand and tells its handlers
// about, and a requirement factory that makes them and records what it was asked.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Utils/Value.h"
#include "game/ItemsScene/IRequirementsFactory.h"

namespace Velmora::Testing
{

// A condition with its own list of handlers.
class SwitchedCondition : public QethGames::Utils::IValueDispatcher
{
public:
    void AddHandler(QethGames::Utils::IValueHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(QethGames::Utils::IValueHandler* handler) override
    {
        handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
    }
    bool Get() const { return holds; }
    void Set(bool value)
    {
        holds = value;
        for (QethGames::Utils::IValueHandler* handler : std::vector(handlers))
            handler->OnValueChanged();
    }

    bool holds = false;
    std::vector<QethGames::Utils::IValueHandler*> handlers;
};

// Every condition it makes is kept under a text naming the call ("IsOlder 27", "HasEnough 500").
class RecordingRequirementsFactory : public ItemsScene::IRequirementsFactory
{
public:
    QethGames::Utils::Value<bool> IsOlder(int age) override { return Make("IsOlder " + std::to_string(age)); }
    QethGames::Utils::Value<bool> IsEducated(std::string_view education) override
    {
        return Make("IsEducated " + std::string(education));
    }
    QethGames::Utils::Value<bool> IsFullfiled(const Property& property) override
    {
        return Make("IsFullfiled " + std::to_string(static_cast<int>(property.category)) + " " +
                    std::to_string(property.level.first) + " " + std::to_string(property.level.second));
    }
    QethGames::Utils::Value<bool> IsBusiness(std::string_view business) override
    {
        return Make("IsBusiness " + std::string(business));
    }
    QethGames::Utils::Value<bool> HasEnough(Coins coins) override
    {
        return Make("HasEnough " + std::to_string(coins.Get()));
    }
    QethGames::Utils::Value<bool> HasEnough(const Parameter& parameter) override
    {
        return Make("HasEnough " + std::string(ToString(parameter.type)) + " " +
                    std::to_string(static_cast<int>(parameter.value)));
    }
    QethGames::Utils::Value<bool> HasEnoughExperience(std::string_view job, int months) override
    {
        return Make("HasEnoughExperience " + std::string(job) + " " + std::to_string(months));
    }

    std::shared_ptr<SwitchedCondition> Make(const std::string& call)
    {
        auto condition = std::make_shared<SwitchedCondition>();
        conditions[call] = condition;
        calls.push_back(call);
        return condition;
    }

    std::map<std::string, std::shared_ptr<SwitchedCondition>> conditions;
    std::vector<std::string> calls;
};

} // namespace Velmora::Testing
