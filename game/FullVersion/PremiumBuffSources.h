#pragma once

#include "framework/Utils/Value.h"

#include <memory>
#include <string_view>

namespace Velmora::Store
{
class IPremium;
} // namespace Velmora::Store

namespace Velmora::FullVersion
{

class BuffManager;

// A buff that answers one value while a premium key is active and another while it is not. It asks the
// premium status at every read, so buying or losing a subscription changes the buff at once; without a
// premium status it reads the inactive value.
class PremiumBuffSource
{
public:
    PremiumBuffSource(std::shared_ptr<const Store::IPremium> premium, std::string_view key, double active,
                      double inactive = 0.0);

    double operator()() const;
    bool IsActive() const;

private:
    std::shared_ptr<const Store::IPremium> premium_;
    std::string_view key_;
    double active_;
    double inactive_;
};

// The premium buffs of a play-through, read again whenever they are needed and never notifying.
QethGames::Utils::Value<double> MakeIncomeSubscriptionBuff(std::shared_ptr<const Store::IPremium> premium);
QethGames::Utils::Value<double> MakeWelfareSubscriptionBuff(std::shared_ptr<const Store::IPremium> premium);
QethGames::Utils::Value<double> MakeHealthSubscriptionBuff(std::shared_ptr<const Store::IPremium> premium);
QethGames::Utils::Value<double> MakeHappinessSubscriptionBuff(std::shared_ptr<const Store::IPremium> premium);
// True while the life-forever premium is owned.
QethGames::Utils::Value<bool> MakeImmortalityCheck(std::shared_ptr<const Store::IPremium> premium);

// Registers the six premium sources in their order: the income subscription as an income buff, the
// welfare subscription as a health buff and as a happiness buff, the health subscription as a health
// buff, the happiness subscription as a happiness buff, and the life-forever premium as the immortality
// check.
void AddPremiumBuffs(BuffManager& buffs, const std::shared_ptr<const Store::IPremium>& premium);

} // namespace Velmora::FullVersion
