/*
 * Builds the buffs and the immortality check that depend on premium keys. Each numeric factory
 * pairs one key with one amount in a PremiumBuffSource and MakeBuff wraps it, so a read of the
 * buff ends in operator(), which stores no result. The immortality check uses the same source but
 * reads its flag instead of an amount. AddPremiumBuffs hands them all to one manager, and the
 * sources share ownership of one premium status.
 */
#include "game/FullVersion/PremiumBuffSources.h"

#include "game/FullVersion/BuffManager.h"
#include "game/Game/IPremium.h"
#include "game/Quantities/MakeValue.h"

#include <utility>

namespace Velmora::FullVersion
{

namespace
{

constexpr double kIncomeSubscription = 1.0;
// Used on both the health and the happiness side. With the welfare and the health subscription
// active, health has two separate sources reading about -0.833 and -0.25; combining them is left
// to the BuffManager.
constexpr double kWelfareSubscription = -5.0 / 6.0;
constexpr double kParameterSubscription = -0.25;

QethGames::Utils::Value<double> MakeBuff(std::shared_ptr<const Store::IPremium> premium, std::string_view key,
                                         double active)
{
    return Game::MakeValue<double>(PremiumBuffSource(std::move(premium), key, active));
}

} // namespace

// The key is kept as a view, not copied, so its text must outlive the source and every copy of it.
PremiumBuffSource::PremiumBuffSource(std::shared_ptr<const Store::IPremium> premium, std::string_view key,
                                     double active, double inactive)
    : premium_(std::move(premium)), key_(key), active_(active), inactive_(inactive)
{
}

bool PremiumBuffSource::IsActive() const
{
    return premium_ && premium_->IsActive(key_);
}

double PremiumBuffSource::operator()() const
{
    return IsActive() ? active_ : inactive_;
}

QethGames::Utils::Value<double> MakeIncomeSubscriptionBuff(std::shared_ptr<const Store::IPremium> premium)
{
    return MakeBuff(std::move(premium), Store::IPremium::IncomeSubscription, kIncomeSubscription);
}

QethGames::Utils::Value<double> MakeWelfareSubscriptionBuff(std::shared_ptr<const Store::IPremium> premium)
{
    return MakeBuff(std::move(premium), Store::IPremium::WelfareSubscription, kWelfareSubscription);
}

QethGames::Utils::Value<double> MakeHealthSubscriptionBuff(std::shared_ptr<const Store::IPremium> premium)
{
    return MakeBuff(std::move(premium), Store::IPremium::HealthSubscription, kParameterSubscription);
}

QethGames::Utils::Value<double> MakeHappinessSubscriptionBuff(std::shared_ptr<const Store::IPremium> premium)
{
    return MakeBuff(std::move(premium), Store::IPremium::HappinessSubscription, kParameterSubscription);
}

QethGames::Utils::Value<bool> MakeImmortalityCheck(std::shared_ptr<const Store::IPremium> premium)
{
    // The 1.0 only fills the parameter: the lambda asks IsActive() and never reads the amount.
    PremiumBuffSource source(std::move(premium), Store::IPremium::LifeForeverPremium, 1.0);
    return Game::MakeValue<bool>([source = std::move(source)]() { return source.IsActive(); });
}

void AddPremiumBuffs(BuffManager& buffs, const std::shared_ptr<const Store::IPremium>& premium)
{
    buffs.AddIncomeBuff(MakeIncomeSubscriptionBuff(premium));
    buffs.AddHealthBuff(MakeWelfareSubscriptionBuff(premium));
    buffs.AddHappinessBuff(MakeWelfareSubscriptionBuff(premium));
    buffs.AddHealthBuff(MakeHealthSubscriptionBuff(premium));
    buffs.AddHappinessBuff(MakeHappinessSubscriptionBuff(premium));
    buffs.SetImmortalityCheck(MakeImmortalityCheck(premium));
}

} // namespace Velmora::FullVersion
