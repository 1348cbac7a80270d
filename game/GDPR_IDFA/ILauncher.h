#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/GDPR_IDFA/ITrackingReporter.h"

namespace Velmora::GDPR_IDFA
{

// Starts the advertising client; the reporter hears the tracking answer, then onFinished runs, both on
// the main thread.
class ILauncher
{
public:
    virtual ~ILauncher() = default;
    virtual void Launch(const std::string& language, std::shared_ptr<ITrackingReporter> reporter,
                        std::function<void()> onFinished) = 0;
};

} // namespace Velmora::GDPR_IDFA
