#pragma once

#include "framework/Utils/List.h"
#include "game/Game/InventoryItem.h"
#include "game/Game/JobItem.h"
#include "game/Quantities/Level.h"

#include <string>
#include <string_view>

namespace Velmora::Game
{

class IJob;

// Told of every change of the held jobs: first the early notification, then the change.
class IJobHandler
{
public:
    virtual ~IJobHandler() = default;
    virtual void OnChangedEarly(IJob&) {}
    virtual void OnChanged(IJob& jobs) = 0;
};

// The main and the additional job slot; the list holds the held jobs in slot order.
class IJob : public QethGames::Utils::IList<const JobItem&>
{
public:
    static constexpr std::string_view FirstJob = "Job1.1";
    static constexpr std::string_view LastJob = "Job7.9";

    using QethGames::Utils::IList<const JobItem&>::Get;

    virtual const JobItem* Get(JobType type) const = 0;
    virtual void Set(const JobItem& item) = 0;
    virtual void Remove(JobType type) = 0;
    virtual void RemoveAll() = 0;
    virtual bool IsExperienceMissing(const std::string& id) const = 0;
    virtual const JobItem* GetNextJob() const = 0;
    virtual int GetExperienceLeft() const = 0;
    virtual void AddHandler(IJobHandler* handler) = 0;
    virtual void RemoveHandler(IJobHandler* handler) = 0;
};

// The additional job when held, else the main job, else null.
const JobItem* GetCurrentJob(const IJob& jobs);
bool HasJob(const IJob& jobs, std::string_view id);
bool IsCurrentJob(const IJob& jobs, const JobItem& item);
// The salaries of both held jobs.
Coins GetSalary(const IJob& jobs);
// {section, 1 for an additional job}; {0, 0} without a job.
Level GetJobLevel(const IJob& jobs);
Level GetJobLevel(const JobItem& item);
// Whether the item is not behind the current position on the ladder.
bool IsNotPassed(const IJob& jobs, const JobItem& item);
// Whether the item's level reaches what the held jobs require for its category.
bool MeetsJobRequirements(const IJob& jobs, const InventoryItem& item);
bool AreJobRequirementsMet(const IJob& jobs);
// The union of the missing categories of the held jobs, bit i for category i.
unsigned long long GetMissingJobRequirements(const IJob& jobs);
bool IsJobBefore(const JobItem& left, const JobItem& right);

} // namespace Velmora::Game
