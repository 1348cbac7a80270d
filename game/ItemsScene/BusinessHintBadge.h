#pragma once

#include "base/HandlerRegistration.h"
#include "game/FullVersion/BadgeComponent.h"
#include "game/Game/IBusinessManager.h"
#include "game/ItemsScene/HintDetector.h"

#include <memory>

namespace Velmora::FullVersion
{

// Shows its node while the next job needs a business the player does not own. It follows the businesses
// and the career hint, so a change of the held jobs alone re-evaluates it too.
class BusinessHintBadge : public BadgeComponent<BusinessHintBadge>,
                          public Game::IBusinessHandler,
                          public IHintHandler
{
public:
    // Autoreleased; null when allocation fails or a source is missing.
    [[nodiscard]] static BusinessHintBadge* Create(std::shared_ptr<Game::IBusinessManager> businesses,
                                                   std::shared_ptr<HintDetector> detector);

    bool init() override { return businesses_ != nullptr && detector_ != nullptr; }
    bool IsShown() const { return detector_->IsBusinessHinted(); }
    void OnBusinessChanged(Game::IBusinessManager&, int) override { Evaluate(); }
    void OnBusinessActivated(Game::IBusinessManager&, int) override { Evaluate(); }
    void OnHintChanged(HintDetector&) override { Evaluate(); }

private:
    BusinessHintBadge(std::shared_ptr<Game::IBusinessManager> businesses,
                      std::shared_ptr<HintDetector> detector);

    std::shared_ptr<Game::IBusinessManager> businesses_;
    std::shared_ptr<HintDetector> detector_;
    HandlerRegistration<Game::IBusinessManager, Game::IBusinessHandler> businessRegistration_;
    HandlerRegistration<HintDetector, IHintHandler> hintRegistration_;
};

} // namespace Velmora::FullVersion
