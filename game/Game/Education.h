#pragma once

#include "base/HandlerList.h"
#include "game/Game/Experience.h"
#include "game/Game/IEducation.h"

#include <memory>
#include <vector>

namespace Velmora::Game
{

// The started educations; progress is read from the experience store.
class Education : public IEducation
{
public:
    Education(std::shared_ptr<Experience> experience, const std::vector<EducationItem>& started);

    int GetCount() const override;
    // An index outside the list answers an empty record.
    const EducationItem& Get(int index) const override;
    const EducationItem* Find(const std::string& id) const override;
    void Start(const EducationItem& item) override;
    void Remove(const std::string& id) override;
    void RemoveUnfinished() override;
    void Complete(const std::string& id) override;
    void AddProgress(const std::string& id, int months) override;
    void NextMonth() override;
    int GetMonthsLeft() const override;
    void AddHandler(IEducationHandler* handler) override;
    void RemoveHandler(IEducationHandler* handler) override;

    // Each sends the notification of the same name to every handler.
    void OnStarted(const EducationItem& item);
    void OnRemoved(const EducationItem& item);
    void OnChanged(const EducationItem& item);

private:
    std::vector<EducationItem>::iterator LowerBound(const std::string& id);
    EducationItem MakeRecord(const EducationItem& item) const;

    HandlerList<IEducationHandler> handlers_;
    std::vector<EducationItem> items_;
    std::shared_ptr<Experience> experience_;
};

// Months studied, at most the length; 0 without an experience store.
int GetEducationItemProgress(const EducationItem& item);
// The length minus the progress.
int GetEducationItemMonthsLeft(const EducationItem& item);

} // namespace Velmora::Game
