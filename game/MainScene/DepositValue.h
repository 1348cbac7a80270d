#pragma once

#include "base/HandlerRegistration.h"
#include "base/Required.h"
#include "game/DepositScene/Deposits.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Utils/ValueDispatcher.h"

#include <memory>

namespace Velmora::FullVersion
{

// Whether a bank deposit is ready to collect; announced when a deposit starts or is collected and when
// the server time is answered again.
class DepositValue : public Utils::ValueDispatcher,
                     public DepositScene::IDepositHandler,
                     public IRemoteSchedulerHandler
{
public:
    // The deposits are required (MissingService without them); their server clock may be absent.
    explicit DepositValue(std::shared_ptr<DepositScene::Context> deposits);
    ~DepositValue() override;

    bool Get() const;

    void OnDepositActivated(int) override { Notify(); }
    void OnDepositConsumed(int) override { Notify(); }
    void OnCoinsChanged() override {}
    void OnSynchronized(bool) override { Notify(); }

private:
    Required<DepositScene::Context> deposits_;
    HandlerRegistration<DepositScene::Context, DepositScene::IDepositHandler> registration_;
    HandlerRegistration<RemoteCalendar, IRemoteSchedulerHandler> calendarRegistration_;
};

} // namespace Velmora::FullVersion
