#pragma once

#include "game/Quantities/Parameter.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Velmora::AlertSystem
{

// Something the player should be told about. The kinds keep gaps (3 and 6) so that the priorities are
// 0, 1, 100, 200 to 205, 400 and 500.
class Alert
{
public:
    enum Type : std::int32_t
    {
        LowWelfare = 0,
        JobLost = 1,
        ItemLost = 2,
        Wish = 4,
        Death = 5,
    };

    Alert(std::int32_t kind, std::int32_t refinement) : type(kind), subKind(refinement) {}
    virtual ~Alert() = default;

    virtual std::int32_t GetPriority() const = 0;
    // Called on the queued alert with the new one.
    virtual bool IsSameKind(const Alert& other) const = 0;

    const std::int32_t type;
    const std::int32_t subKind;
};

// Health or happiness has entered a lower band; the level index is 0 below 50, 1 below 25, 2 below 10.
class LowWelfareAlert final : public Alert
{
public:
    LowWelfareAlert(Parameter::Type parameter, std::int32_t levelIndex)
        : Alert(LowWelfare, static_cast<std::int32_t>(parameter)), level(levelIndex)
    {
    }
    std::int32_t GetPriority() const override { return type * 100 + subKind; }
    bool IsSameKind(const Alert& other) const override
    {
        return other.type == type && other.subKind == subKind;
    }
    Parameter::Type GetParameter() const { return static_cast<Parameter::Type>(subKind); }

    const std::int32_t level;
};

// The held job misses inventory levels; months left 0 means the job has been lost.
class JobLostAlert final : public Alert
{
public:
    JobLostAlert(std::uint64_t missing, std::int32_t months)
        : Alert(JobLost, 0), missingCategories(missing), monthsLeft(months)
    {
    }
    std::int32_t GetPriority() const override { return type * 100; }
    bool IsSameKind(const Alert& other) const override { return other.type == type; }

    // Bit n is inventory category n.
    const std::uint64_t missingCategories;
    const std::int32_t monthsLeft;
};

// An expense item was taken away; the sub-kind is its category (0 to 4 inventory, 5 education).
class ItemLostAlert final : public Alert
{
public:
    ItemLostAlert(std::int32_t category, std::string id) : Alert(ItemLost, category), itemId(std::move(id)) {}
    std::int32_t GetPriority() const override { return type * 100 + subKind; }
    bool IsSameKind(const Alert& other) const override
    {
        return other.type == type && other.subKind == subKind;
    }

    const std::string itemId;
};

// A wish has just become open.
class WishAlert final : public Alert
{
public:
    explicit WishAlert(std::string name) : Alert(Wish, 0), wishName(std::move(name)) {}
    std::int32_t GetPriority() const override { return type * 100; }
    bool IsSameKind(const Alert& other) const override { return other.type == type; }

    const std::string wishName;
};

// Next month's loss of the parameter would take it to zero.
class DeathAlert final : public Alert
{
public:
    explicit DeathAlert(Parameter::Type parameter) : Alert(Death, static_cast<std::int32_t>(parameter)) {}
    std::int32_t GetPriority() const override { return type * 100; }
    bool IsSameKind(const Alert& other) const override { return other.type == type; }
    Parameter::Type GetParameter() const { return static_cast<Parameter::Type>(subKind); }
};

} // namespace Velmora::AlertSystem
