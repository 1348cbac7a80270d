/*
 * Forwards the list calls to an inner list and turns Remove into a sale. The other calls, Clear
 * included, pay nothing and tell no handler of this class.
 */
#include "game/Game/TransportRefund.h"

#include <utility>

namespace Velmora::Game
{

TransportRefund::TransportRefund(std::shared_ptr<ITransport> inner, std::shared_ptr<Refound> refund,
                                 std::shared_ptr<IBalance> balance)
    : inner_(inner ? std::move(inner) : std::make_shared<Transport>()), refund_(std::move(refund)),
      balance_(std::move(balance))
{
}

bool TransportRefund::Contains(std::string id) const
{
    return inner_->Contains(std::move(id));
}
void TransportRefund::Add(std::string id)
{
    inner_->Add(std::move(id));
}
void TransportRefund::Clear()
{
    inner_->Clear();
}
std::vector<std::string> TransportRefund::GetAll() const
{
    return inner_->GetAll();
}

Coins TransportRefund::GetRefund(std::string id) const
{
    return Coins(refund_ ? refund_->GetRefund(id) : 0);
}

void TransportRefund::Remove(std::string id)
{
    // Without this check, removing the same identifier twice would pay its refund twice.
    if (!inner_->Contains(id))
        return;
    inner_->Remove(id);
    if (balance_)
        balance_->Add(GetRefund(id), true, false);
    // Handlers run last, when the transport is off the list and the refund has been added.
    handlers_.Notify([&id](ITransportHandler* handler) { handler->OnRemoved(id); });
}

} // namespace Velmora::Game
