#pragma once

#include "game/GDPR_IDFA/ILauncher.h"

namespace Velmora::GDPR_IDFA::iOS
{

// Starts the client through the platform's advertising glue; the language is not passed on. An answer
// that comes after the launcher is gone reaches nobody.
class AplovinLauncher : public ILauncher
{
public:
    void Launch(const std::string& language, std::shared_ptr<ITrackingReporter> reporter,
                std::function<void()> onFinished) override;

private:
    struct Pending
    {
        std::shared_ptr<ITrackingReporter> reporter;
        std::function<void()> onFinished;
    };
    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

} // namespace Velmora::GDPR_IDFA::iOS
