#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "game/Game/IJob.h"
#include "game/Game/Investition.h"

#include <memory>

namespace Velmora::Game
{

class IIncomeHandler
{
public:
    virtual ~IIncomeHandler() = default;
    virtual void OnIncomeChanged() = 0;
};

// The monthly income from outside the businesses: salaries and investments. Tells its handlers
// when the held jobs change; a new investment is included at the next read.
class Income : public IJobHandler
{
public:
    Income(std::shared_ptr<IJob> jobs, std::shared_ptr<Investition> investitions);

    Income(const Income&) = delete;
    Income& operator=(const Income&) = delete;

    Coins GetSalary() const;
    Coins GetInvestitionIncome() const;

    void AddHandler(IIncomeHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(IIncomeHandler* handler) { handlers_.Remove(handler); }

    void OnChanged(IJob& jobs) override;

private:
    HandlerList<IIncomeHandler> handlers_;
    std::shared_ptr<IJob> jobs_;
    std::shared_ptr<Investition> investitions_;
    HandlerRegistration<IJob, IJobHandler> registration_;
};

} // namespace Velmora::Game
