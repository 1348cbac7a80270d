/*
 * Turns two losses into negative amounts added to the welfare on each NextMonth. The losses are
 * kept as readable values rather than numbers, so a buff wraps the current loss and is evaluated
 * when the loss is read.
 */
#include "game/Game/WelfareComponent.h"
#include "game/Quantities/MakeValue.h"

#include <utility>

namespace Velmora::Game
{

namespace
{

template <class T>
QethGames::Utils::Value<T> Multiply(const QethGames::Utils::Value<T>& loss,
                                    const QethGames::Utils::Value<double>& buff)
{
    // Both values are captured by copy because the callers assign the result to the very member
    // that loss refers to; a captured reference would end up reading itself.
    return Velmora::Game::MakeValue<T>([loss, buff]() { return T(Raw(loss.Get()) * buff.Get()); });
}

} // namespace

WelfareComponent::WelfareComponent(std::shared_ptr<IWelfare> welfare,
                                   QethGames::Utils::Value<HappinessPoints> happinessLoss,
                                   QethGames::Utils::Value<HealthPoints> healthLoss)
    : lifeForever_(false), happinessLoss_(std::move(happinessLoss)), healthLoss_(std::move(healthLoss)),
      welfare_(std::move(welfare))
{
}

void WelfareComponent::NextMonth()
{
    if (lifeForever_.Get())
        return;
    // Adding to the welfare may run handlers, so both losses are read before the first Add and
    // cannot be altered by its effects.
    const double health = Raw(healthLoss_.Get());
    const double happiness = Raw(happinessLoss_.Get());
    welfare_->Add(Parameter{Parameter::Type::Happiness, -happiness});
    welfare_->Add(Parameter{Parameter::Type::Health, -health});
}

void WelfareComponent::AddHealthBuff(const QethGames::Utils::Value<double>& buff)
{
    // Buffs stack by multiplication: a loss of 4 with buffs of 0.5 and 0.5 becomes 1.
    healthLoss_ = Multiply(healthLoss_, buff);
}

void WelfareComponent::AddHappinessBuff(const QethGames::Utils::Value<double>& buff)
{
    happinessLoss_ = Multiply(happinessLoss_, buff);
}

double WelfareComponent::GetMonthlyLoss(Parameter::Type type) const
{
    switch (type)
    {
    case Parameter::Type::Health:
        return Raw(healthLoss_.Get());
    case Parameter::Type::Happiness:
        return Raw(happinessLoss_.Get());
    }
    return 0.0;
}

void WelfareComponent::SetLifeForever(QethGames::Utils::Value<bool> lifeForever)
{
    lifeForever_ = std::move(lifeForever);
}

} // namespace Velmora::Game
