#pragma once

#include "base/HandlerList.h"
#include "game/Game/IBalance.h"
#include "game/Game/Refound.h"
#include "game/Game/Transport.h"

#include <memory>

namespace Velmora::Game
{

// The transport list that pays the refund when a transport is sold from it.
class TransportRefund : public ITransport
{
public:
    TransportRefund(std::shared_ptr<ITransport> inner, std::shared_ptr<Refound> refund,
                    std::shared_ptr<IBalance> balance);

    bool Contains(std::string id) const override;
    void Add(std::string id) override;
    void Clear() override;
    // Removes a listed transport, pays its refund and tells the handlers; others are ignored.
    void Remove(std::string id) override;
    Coins GetRefund(std::string id) const override;
    std::vector<std::string> GetAll() const override;
    void AddHandler(ITransportHandler* handler) override { handlers_.Add(handler, 0); }
    void RemoveHandler(ITransportHandler* handler) override { handlers_.Remove(handler); }

private:
    HandlerList<ITransportHandler> handlers_;
    std::shared_ptr<ITransport> inner_;
    std::shared_ptr<Refound> refund_;
    std::shared_ptr<IBalance> balance_;
};

} // namespace Velmora::Game
