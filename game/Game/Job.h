#pragma once

#include "base/HandlerList.h"
#include "game/Game/Experience.h"
#include "game/Game/IJob.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Velmora::Game
{

// The two job slots over the career ladder of the catalogue.
class Job : public IJob
{
public:
    // The held jobs take the slot of their type, in list order; nobody is told.
    Job(std::shared_ptr<Dependency::Resolver> resolver, std::shared_ptr<Experience> experience,
        std::vector<JobItem> catalogue, const std::vector<JobItem>& held);

    int GetCount() const override;
    // The held jobs in slot order; an index outside the list answers an empty job.
    const JobItem& Get(int index) const override;
    const JobItem* Get(JobType type) const override;
    void Set(const JobItem& item) override;
    void Remove(JobType type) override;
    void RemoveAll() override;
    bool IsExperienceMissing(const std::string& id) const override;
    const JobItem* GetNextJob() const override;
    int GetExperienceLeft() const override;
    void AddHandler(IJobHandler* handler) override;
    void RemoveHandler(IJobHandler* handler) override;

    // Tells every handler: first OnChangedEarly, then OnChanged.
    void OnChanged();

    const std::vector<JobItem>& GetCatalogue() const { return catalogue_; }

private:
    JobItem MakeHeldCopy(const JobItem& item) const;
    std::optional<JobItem>* Slot(JobType type);

    HandlerList<IJobHandler> handlers_;
    std::array<std::optional<JobItem>, 2> slots_;
    std::shared_ptr<Dependency::Resolver> resolver_;
    std::shared_ptr<Experience> experience_;
    std::vector<JobItem> catalogue_;
};

} // namespace Velmora::Game
