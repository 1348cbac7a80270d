#include "game/MainScene/DepositValue.h"

namespace Velmora::FullVersion
{

DepositValue::DepositValue(std::shared_ptr<DepositScene::Context> deposits)
    : deposits_(deposits), registration_(deposits, static_cast<DepositScene::IDepositHandler*>(this)),
      calendarRegistration_(deposits != nullptr ? deposits->GetRemoteCalendar() : nullptr,
                            static_cast<IRemoteSchedulerHandler*>(this))
{
}

DepositValue::~DepositValue() = default;

bool DepositValue::Get() const
{
    return deposits_ != nullptr && deposits_->HasDoneDeposit();
}

} // namespace Velmora::FullVersion
