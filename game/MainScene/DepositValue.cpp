/*
 * Turns notices from the deposits and their remote calendar into change notices for one yes-or-no
 * value, which is asked of the deposits afresh at each read.
 */
#include "game/MainScene/DepositValue.h"

#include <utility>

namespace Velmora::FullVersion
{

// Both registrations read deposits_, so it must stay declared before them.
DepositValue::DepositValue(std::shared_ptr<DepositScene::Context> deposits)
    : deposits_(std::move(deposits), "MainScene", "deposits"),
      registration_(deposits_.Get(), static_cast<DepositScene::IDepositHandler*>(this)),
      calendarRegistration_(deposits_->GetRemoteCalendar(), static_cast<IRemoteSchedulerHandler*>(this))
{
}

DepositValue::~DepositValue() = default;

bool DepositValue::Get() const
{
    return deposits_->HasDoneDeposit();
}

} // namespace Velmora::FullVersion
