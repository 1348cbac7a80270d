#pragma once

#include "framework/Utils/Value.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/Parameter.h"
#include "game/Quantities/Property.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Velmora::ItemsScene
{

// The kinds of item requirement; their names are the icon animations of a requirement row.
enum class RequirementKind : int
{
    Age = 0,
    Property = 1,
    Balance = 2,
    Parameter = 3,
    Experience = 4,
    Education = 5,
    Business = 6,
};

// "Age", "Property", "Coins", "Parameter", "Experience", "Education", "Business"; empty for other codes.
const char* GetRequirementKindName(int kind);

// One condition of an item as the screen shows it: what it asks for and an observable truth. It is the
// dispatcher of that truth: handlers added to it are added to the truth's change source (none without
// one). Only the kind classes below make requirements.
class Requirement : public QethGames::Utils::IValueDispatcher
{
public:
    void AddHandler(QethGames::Utils::IValueHandler* handler) override;
    void RemoveHandler(QethGames::Utils::IValueHandler* handler) override;

    // Whether the condition holds now; false for a requirement without a test.
    bool Test() const;
    RequirementKind GetType() const { return type_; }

protected:
    Requirement(const QethGames::Utils::Value<bool>& condition, RequirementKind type);

private:
    std::shared_ptr<QethGames::Utils::IValueDispatcher> dispatcher_;
    std::function<bool()> test_;
    RequirementKind type_;
};

class AgeRequirement : public Requirement
{
public:
    AgeRequirement(const QethGames::Utils::Value<bool>& condition, int age);
    const int age;
};

class PropertyRequirement : public Requirement
{
public:
    PropertyRequirement(const QethGames::Utils::Value<bool>& condition, const Property& property);
    const Property property;
};

class BalanceRequirement : public Requirement
{
public:
    BalanceRequirement(const QethGames::Utils::Value<bool>& condition, Coins coins);
    const Coins coins;
};

class ParameterRequirement : public Requirement
{
public:
    ParameterRequirement(const QethGames::Utils::Value<bool>& condition, const Parameter& parameter);
    const Parameter parameter;
};

class ExperienceRequirement : public Requirement
{
public:
    ExperienceRequirement(const QethGames::Utils::Value<bool>& condition, std::string_view job, int months);
    const std::string job;
    const int months;
};

class EducationRequirement : public Requirement
{
public:
    EducationRequirement(const QethGames::Utils::Value<bool>& condition, std::string_view education);
    const std::string education;
};

class BusinessRequirement : public Requirement
{
public:
    BusinessRequirement(const QethGames::Utils::Value<bool>& condition, std::string business);
    const std::string business;
};

// The requirements of one item in display order (experience, balance, parameter, then the rest, each
// placed in front of earlier ones of its rank), at most ten.
class RequirementsSet
{
public:
    static constexpr std::size_t kCapacity = 10;

    // Ignored for null and when the set is full.
    void Add(std::shared_ptr<Requirement> requirement);

    std::size_t GetCount() const { return count_; }
    // Null at or past the count.
    const std::shared_ptr<Requirement>& Get(std::size_t index) const;

private:
    std::array<std::shared_ptr<Requirement>, kCapacity> requirements_;
    std::size_t count_ = 0;
};

} // namespace Velmora::ItemsScene
