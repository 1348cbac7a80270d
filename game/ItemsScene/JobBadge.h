#pragma once

#include "base/HandlerRegistration.h"
#include "game/FullVersion/BadgeComponent.h"
#include "game/ItemsScene/NextJobDetector.h"

#include <memory>

namespace Velmora::FullVersion
{

// Shows its node while the next job can be taken (its requirements hold).
class JobBadge : public BadgeComponent<JobBadge>, public INextJobHandler
{
public:
    // Autoreleased; null when allocation fails or there is no detector.
    [[nodiscard]] static JobBadge* Create(std::shared_ptr<NextJobDetector> detector);

    bool init() override { return detector_ != nullptr; }
    bool IsShown() const { return detector_->IsJobAvailable(); }
    void OnNextJobChanged(NextJobDetector&) override { Evaluate(); }

private:
    explicit JobBadge(std::shared_ptr<NextJobDetector> detector);

    std::shared_ptr<NextJobDetector> detector_;
    HandlerRegistration<NextJobDetector, INextJobHandler> registration_;
};

} // namespace Velmora::FullVersion
