#pragma once

#include "framework/Utils/List.h"
#include "game/Game/EducationItem.h"

#include <string>

namespace Velmora::Game
{

class IEducation;

bool IsEducationItemCompleted(const EducationItem& item);

// Every notification passes the model and one record. By default a start is reported as a change
// and a change of a completed record as a completion.
class IEducationHandler
{
public:
    virtual ~IEducationHandler() = default;
    virtual void OnStarted(IEducation& education, const EducationItem& item) { OnChanged(education, item); }
    virtual void OnRemoved(IEducation&, const EducationItem&) {}
    virtual void OnChanged(IEducation& education, const EducationItem& item)
    {
        if (IsEducationItemCompleted(item))
            OnCompleted(education, item);
    }
    virtual void OnCompleted(IEducation&, const EducationItem&) {}
};

// The started educations, finished or not, in identifier order.
class IEducation : public QethGames::Utils::IList<const EducationItem&>
{
public:
    virtual const EducationItem* Find(const std::string& id) const = 0;
    virtual void Start(const EducationItem& item) = 0;
    virtual void Remove(const std::string& id) = 0;
    virtual void RemoveUnfinished() = 0;
    virtual void Complete(const std::string& id) = 0;
    virtual void AddProgress(const std::string& id, int months) = 0;
    virtual void NextMonth() = 0;
    virtual int GetMonthsLeft() const = 0;
    virtual void AddHandler(IEducationHandler* handler) = 0;
    virtual void RemoveHandler(IEducationHandler* handler) = 0;
};

} // namespace Velmora::Game
