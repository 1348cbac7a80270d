#pragma once

// The application's daily challenge as the main screen and the analytics see it: the challenge of the
// play-through open now.

#include <memory>
#include <string_view>

#include "base/Install.h"

namespace Velmora::FullVersion
{
class DailyChallengeDecorator;
} // namespace Velmora::FullVersion

namespace Velmora::DailyChallenge
{

class TimedChallenge;

struct DecoratorServices
{
    static constexpr std::string_view kFeature = "DailyChallenge";
    // The application's decorator and the play-through's challenge.
    static DecoratorServices From(ServiceLookup& from);

    // Either may be empty: the application then has no challenge to show.
    std::shared_ptr<FullVersion::DailyChallengeDecorator> decorator;
    std::shared_ptr<TimedChallenge> challenge;
};

// The application's challenge follows this play-through's.
[[nodiscard]] Refusal Install(const DecoratorServices& services, Registrar& registrar);

} // namespace Velmora::DailyChallenge
