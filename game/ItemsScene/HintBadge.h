#pragma once

#include "base/HandlerRegistration.h"
#include "game/FullVersion/BadgeComponent.h"
#include "game/ItemsScene/HintDetector.h"
#include "game/Quantities/ItemCategory.h"

#include <memory>

namespace Velmora::FullVersion
{

// Shows its node while the career hint's entry of its category is not met.
class HintBadge : public BadgeComponent<HintBadge>, public IHintHandler
{
public:
    // Autoreleased; null when allocation fails or there is no detector.
    [[nodiscard]] static HintBadge* Create(std::shared_ptr<HintDetector> detector, ItemCategory category);

    bool init() override { return detector_ != nullptr; }
    bool IsShown() const { return detector_->IsCategoryUnfulfilled(category_); }
    void OnHintChanged(HintDetector&) override { Evaluate(); }

private:
    HintBadge(std::shared_ptr<HintDetector> detector, ItemCategory category);

    std::shared_ptr<HintDetector> detector_;
    int category_;
    HandlerRegistration<HintDetector, IHintHandler> registration_;
};

} // namespace Velmora::FullVersion
