#pragma once

#include "game/Game/DependencyCategory.h"

#include <array>
#include <memory>
#include <string>

namespace Velmora::Game
{

class IInventory;
class IEducation;
class IBusinessManager;

// What a job requires: a level in each dependency category and optionally a bought business.
class Dependency
{
public:
    // Reads the player's actual levels and businesses.
    class Resolver
    {
    public:
        Resolver(std::shared_ptr<IInventory> inventory, std::shared_ptr<IEducation> education,
                 std::shared_ptr<IBusinessManager> businesses);

        // The inventory level for categories 0 to 4, the education level for 5, 0 otherwise.
        int GetLevel(DependencyCategory category) const;
        // Met when the business is unknown (an empty id included) or bought.
        bool IsBusinessFulfilled(const std::string& id) const;

        const std::shared_ptr<IInventory>& GetInventory() const { return inventory_; }
        const std::shared_ptr<IEducation>& GetEducation() const { return education_; }
        const std::shared_ptr<IBusinessManager>& GetBusinesses() const { return businesses_; }

    private:
        std::shared_ptr<IInventory> inventory_;
        std::shared_ptr<IEducation> education_;
        std::shared_ptr<IBusinessManager> businesses_;
    };

    struct Requirement
    {
        DependencyCategory category = DependencyCategory::Marital;
        int level = 0;
    };

    // Slot i holds category i, with no requirement.
    Dependency();

    bool IsFulfilled() const;
    // Bit i set for every category i whose required level is not reached.
    unsigned long long GetMissing() const;
    bool IsBusinessFulfilled(const std::string& id) const;

    std::array<Requirement, kDependencyCategoryCount> levels;
    std::string business;
    std::shared_ptr<Resolver> resolver;

private:
    bool IsMissing(const Requirement& requirement) const;
};

} // namespace Velmora::Game
