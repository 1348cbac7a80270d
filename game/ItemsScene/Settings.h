#pragma once

#include "framework/Utils/Value.h"
#include "game/ItemsScene/Requirement.h"
#include "game/ItemsScene/Sections.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/Parameter.h"
#include "game/Quantities/StepFunction.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace Velmora::Settings
{
class Library;
struct Balance;
} // namespace Velmora::Settings

namespace Velmora::ItemsScene
{

class IRequirementsFactory;

// The items screen's read-only view of the catalogue: each item's section, requirements and welfare
// buff. Built once per screen context from the balance tables, whose ids it keeps as views (the tables
// outlive it); shared by the screen's lists, rows and dialogs.
class Settings
{
public:
    // What an item asks of the character; a field at its default asks nothing.
    struct RequirementRecord
    {
        struct PropertyLevel
        {
            int category = 0;
            int level = 0;
        };

        int age = 0;
        Coins coins{0};
        // The education required, or the job whose experience is (when months is 1 or more).
        std::string_view name;
        int months = 0;
        Parameter parameter;
        std::array<PropertyLevel, 7> propertyLevels{{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}};
        std::string business;
    };

    // What a welfare item adds to its parameter, by the character's age in whole years.
    struct Buff
    {
        Parameter::Type type = Parameter::Type::Health;
        Utils::StepFunction<int, double> steps;

        // The parameter at the age's current step, announced through the age's change source.
        QethGames::Utils::Value<Parameter> Value(const QethGames::Utils::Value<int>& age) const;
    };

    Settings(const std::shared_ptr<const Velmora::Settings::Balance>& balance,
             std::shared_ptr<const Velmora::Settings::Library> library);

    std::optional<Section> GetSection(std::string_view id) const;
    bool IsPremium(std::string_view id) const;
    bool IsPremiumInventoryItem(std::string_view id) const;
    // The item's requirements with their truths from the factory; empty for an item without a record or
    // without a factory.
    RequirementsSet GetRequirements(std::string_view id, IRequirementsFactory* factory) const;
    // The item's buff at the age; a constant health 0 for an item without one.
    QethGames::Utils::Value<Parameter> GetBuffValue(std::string_view id,
                                                    const QethGames::Utils::Value<int>& age) const;

    const RequirementRecord* FindRequirements(std::string_view id) const;

private:
    std::unordered_map<std::string_view, RequirementRecord> requirements_;
    std::unordered_map<std::string_view, Section> sections_;
    std::unordered_map<std::string_view, Buff> buffs_;
    std::shared_ptr<const Velmora::Settings::Library> library_;
    // The inventory items with the premium flag.
    std::unordered_set<std::string_view> premiumInventory_;
};

} // namespace Velmora::ItemsScene
