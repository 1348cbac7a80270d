/*
 * Derives position, pay and requirement checks from the two slots read through IJob::Get, without
 * changing them. Salary and requirement functions combine both slots and skip an empty one.
 * Position functions start from GetCurrentJob, which prefers the additional job, and express it as
 * a Level for comparison.
 */
#include "game/Game/IJob.h"

#include <algorithm>
#include <tuple>

namespace Velmora::Game
{

const JobItem* GetCurrentJob(const IJob& jobs)
{
    if (const JobItem* additional = jobs.Get(JobType::Additional))
        return additional;
    return jobs.Get(JobType::Main);
}

bool HasJob(const IJob& jobs, std::string_view id)
{
    for (const JobType type : {JobType::Main, JobType::Additional})
    {
        const JobItem* held = jobs.Get(type);
        if (held != nullptr && held->id == id)
            return true;
    }
    return false;
}

bool IsCurrentJob(const IJob& jobs, const JobItem& item)
{
    const JobItem* held = jobs.Get(item.type);
    return held != nullptr && held->id == item.id;
}

Coins GetSalary(const IJob& jobs)
{
    Coins total{0};
    for (const JobType type : {JobType::Main, JobType::Additional})
    {
        if (const JobItem* held = jobs.Get(type))
            total += held->salary;
    }
    return total;
}

Level GetJobLevel(const JobItem& item)
{
    return Level{item.section, item.type == JobType::Additional ? 1 : 0};
}

Level GetJobLevel(const IJob& jobs)
{
    const JobItem* current = GetCurrentJob(jobs);
    return current == nullptr ? Level{0, 0} : GetJobLevel(*current);
}

// The level decides first and the salary only breaks a tie. With a current main job of section 2
// paying 500, a main job of the same section paying 500 is not passed, while one paying 400 is.
bool IsNotPassed(const IJob& jobs, const JobItem& item)
{
    const Level current = GetJobLevel(jobs);
    const Level level = GetJobLevel(item);
    if (level > current)
        return true;
    if (level < current)
        return false;
    const JobItem* held = jobs.Get(item.type);
    return item.salary >= (held == nullptr ? Coins{0} : held->salary);
}

// The stricter of the two jobs decides: if the main job asks for level 2 in this category and the
// additional one for 4, level 3 fails and 4 is enough. Without a requirement for the category the
// threshold stays 0.
bool MeetsJobRequirements(const IJob& jobs, const InventoryItem& item)
{
    int required = 0;
    for (const JobType type : {JobType::Main, JobType::Additional})
    {
        const JobItem* held = jobs.Get(type);
        if (held == nullptr)
            continue;
        for (const Dependency::Requirement& requirement : held->requirements.levels)
        {
            if (static_cast<int>(requirement.category) == static_cast<int>(item.category))
                required = std::max(required, requirement.level);
        }
    }
    return item.level >= required;
}

bool AreJobRequirementsMet(const IJob& jobs)
{
    for (const JobType type : {JobType::Main, JobType::Additional})
    {
        const JobItem* held = jobs.Get(type);
        if (held != nullptr && !held->requirements.IsFulfilled())
            return false;
    }
    // Reached with no job held as well, so empty slots count as met.
    return true;
}

unsigned long long GetMissingJobRequirements(const IJob& jobs)
{
    unsigned long long mask = 0;
    for (const JobType type : {JobType::Main, JobType::Additional})
    {
        if (const JobItem* held = jobs.Get(type))
            mask |= held->requirements.GetMissing();
    }
    return mask;
}

// A strict order by section, then main before additional, then salary. An additional job of
// section 1 thus precedes a main job of section 2 whatever they pay.
bool IsJobBefore(const JobItem& left, const JobItem& right)
{
    return std::make_tuple(left.section, static_cast<int>(left.type), left.salary) <
           std::make_tuple(right.section, static_cast<int>(right.type), right.salary);
}

} // namespace Velmora::Game
