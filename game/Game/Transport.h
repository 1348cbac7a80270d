#pragma once

#include "game/Quantities/Coins.h"

#include <string>
#include <vector>

namespace Velmora::Game
{

class ITransportHandler
{
public:
    virtual ~ITransportHandler() = default;
    virtual void OnRemoved(std::string id) = 0;
};

// Every means of transport bought, in the order bought.
class ITransport
{
public:
    virtual ~ITransport() = default;
    virtual bool Contains(std::string id) const = 0;
    virtual void Add(std::string id) = 0;
    virtual void Clear() = 0;
    virtual void Remove(std::string id) = 0;
    virtual Coins GetRefund(std::string id) const = 0;
    virtual std::vector<std::string> GetAll() const = 0;
    virtual void AddHandler(ITransportHandler* handler) = 0;
    virtual void RemoveHandler(ITransportHandler* handler) = 0;
};

// The plain list: no refund and no observers.
class Transport : public ITransport
{
public:
    explicit Transport(std::vector<std::string> ids = {}) : ids_(std::move(ids)) {}

    bool Contains(std::string id) const override;
    // Appends the identifier unless it is listed.
    void Add(std::string id) override;
    void Clear() override { ids_.clear(); }
    // Erases the first equal identifier.
    void Remove(std::string id) override;
    Coins GetRefund(std::string) const override { return Coins{0}; }
    std::vector<std::string> GetAll() const override { return ids_; }
    void AddHandler(ITransportHandler*) override {}
    void RemoveHandler(ITransportHandler*) override {}

private:
    std::vector<std::string> ids_;
};

} // namespace Velmora::Game
