#pragma once

#include "base/HandlerRegistration.h"
#include "game/Game/IPremium.h"
#include "game/Utils/ValueDispatcher.h"

#include <memory>
#include <string>
#include <string_view>

namespace Velmora::FullVersion
{

// Whether one premium product is active; notifies when the premium status reports a change of that
// product. Without a premium status it reads false and never notifies.
class PremiumIsActiveValue : public Utils::ValueDispatcher, public Store::IPremiumHandler
{
public:
    PremiumIsActiveValue(std::shared_ptr<Store::IPremium> premium, std::string_view name);
    ~PremiumIsActiveValue() override;

    bool Get() const;
    void OnStatusChanged(const Store::IPremium& premium, std::string_view name) override;

private:
    std::shared_ptr<Store::IPremium> premium_;
    std::string name_;
    HandlerRegistration<Store::IPremium, Store::IPremiumHandler> registration_;
};

} // namespace Velmora::FullVersion
