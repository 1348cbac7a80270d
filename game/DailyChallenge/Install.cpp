/*
 * Looks up the application's decorator and this play-through's challenge and points the first at
 * the second; an empty challenge makes the decorator answer as one never offered.
 */
#include "game/DailyChallenge/Install.h"

#include "game/DailyChallenge/Challenge.h"
#include "game/DailyChallenge/DailyChallengeDecorator.h"

namespace Velmora::DailyChallenge
{

DecoratorServices DecoratorServices::From(ServiceLookup& from)
{
    return {from.Find<FullVersion::DailyChallengeDecorator>(), from.Find<TimedChallenge>()};
}

Refusal Install(const DecoratorServices& services, Registrar&)
{
    if (services.decorator)
        services.decorator->SetChallenge(services.challenge);
    return {};
}

} // namespace Velmora::DailyChallenge
