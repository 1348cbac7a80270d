#pragma once

#include <optional>
#include <string>

// The install-attribution client's launch and start. Main thread only.
class QethGamesStatisticsAppsFlyerHelper
{
public:
    // The developer key, then the store application identifier, then, on system 14.5 or later, the wait
    // for the tracking-authorisation answer (60 s). Absent values are passed on as absent.
    static void initializeWithDevKey(const std::optional<std::string>& devKey,
                                     const std::optional<std::string>& appID);
    // Starts the ad-revenue module, then the client; a start that fails is logged with its error.
    static void start();
};
