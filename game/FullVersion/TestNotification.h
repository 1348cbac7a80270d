#pragma once

// The testers' notification: schedules one a minute from now. The notifications provide it while the
// application has them; the testers' dialog offers its button only then.

#include <functional>

namespace Velmora::FullVersion
{

struct TestNotification
{
    std::function<void()> schedule;
};

} // namespace Velmora::FullVersion
