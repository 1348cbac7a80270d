/*
 * Builds inventory, education and job records from plain values, wrapping prices in Coins, so a
 * test names just the fields it cares about. MakeLadder uses MakeJob to assemble a fixed
 * catalogue, and FindJob looks a job up in such a list.
 */
#pragma once

#include "game/Game/EducationItem.h"
#include "game/Game/InventoryItem.h"
#include "game/Game/JobItem.h"

#include <string>
#include <utility>
#include <vector>

namespace Velmora::Game::Testing
{

inline InventoryItem MakeItem(std::string id, InventoryCategory category, int level,
                              long long monthlyPrice = 0)
{
    return InventoryItem{std::move(id), category, level, Coins(monthlyPrice)};
}

inline EducationItem MakeEducation(std::string id, int length, int level, long long price = 0)
{
    // The null first field leaves the record without an Experience; Education attaches its own
    // when the record is started.
    return EducationItem{nullptr, std::move(id), length, level, Coins(price)};
}

// A job with required levels given as {category, level} pairs.
inline JobItem MakeJob(std::string id, JobType type, int section, long long salary,
                       int requiredExperience = 0,
                       std::vector<std::pair<DependencyCategory, int>> required = {},
                       std::string business = {})
{
    JobItem job;
    job.id = std::move(id);
    job.type = type;
    job.section = section;
    job.salary = Coins(salary);
    job.requiredExperience = requiredExperience;
    // Levels are indexed by category value, so a repeated category keeps its last level and an
    // unlisted one keeps its default.
    for (const auto& [category, level] : required)
        job.requirements.levels[static_cast<std::size_t>(category)].level = level;
    job.requirements.business = std::move(business);
    return job;
}

// The beginning of the career ladder, in catalogue order.
inline std::vector<JobItem> MakeLadder()
{
    return {
        MakeJob("Job1.1", JobType::Main, 1, 100, 0),
        MakeJob("Job1.2", JobType::Main, 1, 150, 3),
        MakeJob("Job1.6", JobType::Main, 1, 300, 6),
        MakeJob("AdditionalJob1.1", JobType::Additional, 1, 120, 2),
        MakeJob("AdditionalJob1.4", JobType::Additional, 1, 200, 4),
        MakeJob("Job2.1", JobType::Main, 2, 500, 6),
        MakeJob("Job5.8", JobType::Main, 5, 5000, 6),
        MakeJob("AdditionalJob5.1", JobType::Additional, 5, 2000, 6),
        MakeJob("AdditionalJob6.1", JobType::Additional, 6, 3000, 6),
        MakeJob("Job7.9", JobType::Main, 7, 90000, 12),
    };
}

// The result refers into jobs, so the vector must outlive it; passing a temporary such as
// MakeLadder() leaves it dangling after the full expression.
inline const JobItem& FindJob(const std::vector<JobItem>& jobs, const std::string& id)
{
    for (const JobItem& job : jobs)
    {
        if (job.id == id)
            return job;
    }
    // Static, so the reference returned for an unknown id stays valid.
    static const JobItem kMissing{};
    return kMissing;
}

} // namespace Velmora::Game::Testing
