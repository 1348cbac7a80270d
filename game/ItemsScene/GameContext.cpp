/*
 * Turns the raw values of a play-through into yes-or-no conditions for requirements. The methods
 * take a source value from a virtual getter and wrap it with a comparison, so an implementation
 * supplies only the sources. Bounds are inclusive: holding exactly the required amount fulfils the
 * condition.
 */
#include "game/ItemsScene/GameContext.h"

#include "game/ItemsScene/MappedValue.h"

#include <cmath>

namespace Velmora::ItemsScene
{

using QethGames::Utils::Value;

GameContext::GameContext(std::shared_ptr<ApplicationContext> application_,
                         std::shared_ptr<FullVersion::InvestitionContext> investments_,
                         std::shared_ptr<FullVersion::GarageContext> garage_,
                         std::shared_ptr<Game::ITransport> transport_, std::shared_ptr<Game::IJob> job_,
                         std::shared_ptr<TutorialV3::ITutorialContext> tutorial_,
                         std::shared_ptr<TriggerTutorial::Context> triggerTutorial_)
    : application(std::move(application_)), investments(std::move(investments_)), garage(std::move(garage_)),
      transport(std::move(transport_)), job(std::move(job_)), tutorial(std::move(tutorial_)),
      triggerTutorial(std::move(triggerTutorial_))
{
}

GameContext::~GameContext() = default;

Value<bool> GameContext::IsOlder(int years)
{
    // The bound is captured by value because the condition is read long after this call has
    // returned.
    return MapValue<bool>(GetAge(), [years](int age) { return age >= years; });
}

Value<bool> GameContext::IsFullfiled(const Property& property)
{
    // Only the level is copied into the condition, so the caller's property need not outlive the
    // call.
    return MapValue<bool>(GetProperty(property.category),
                          [bound = property.level](const Level& held) { return held >= bound; });
}

Value<bool> GameContext::IsBusiness(std::string_view business)
{
    // The business value is already a yes or no, so it is passed on without a comparison.
    return GetBusiness(std::string(business));
}

Value<bool> GameContext::HasEnough(Coins coins)
{
    // Only the coins are compared; the flag beside them has no effect on the answer.
    return MapValue<bool>(GetBalance(), [coins](const Balance& balance) { return balance.first >= coins; });
}

Value<bool> GameContext::HasEnough(const Parameter& parameter)
{
    const double bound = parameter.value;
    // Comparisons with NaN are false, which is the answer wanted.
    if (parameter.type == Parameter::Type::Health)
        return MapValue<bool>(GetHealth(), [bound](HealthPoints value) { return value.Get() >= bound; });
    return MapValue<bool>(GetHappiness(), [bound](HappinessPoints value) { return value.Get() >= bound; });
}

Value<bool> GameContext::HasEnoughExperience(std::string_view jobId, int months)
{
    // The experience is that of the named job alone; experience in other jobs does not count here.
    return MapValue<bool>(GetExperience(jobId), [months](int experience) { return experience >= months; });
}

} // namespace Velmora::ItemsScene
