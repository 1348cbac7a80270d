#pragma once

#include <optional>
#include <string>

// Configures the install-attribution client at launch: the developer key, then the store application
// identifier, then the wait for the tracking-authorisation answer (60 s). Absent values are passed on
// as absent. Main thread only.
class QethGamesStatisticsAppsFlyerHelper
{
public:
    static void initializeWithDevKey(const std::optional<std::string>& devKey,
                                     const std::optional<std::string>& appID);
};
