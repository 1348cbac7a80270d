#pragma once

#include "base/HandlerRegistration.h"
#include "game/FullVersion/BadgeComponent.h"
#include "game/Game/IBusinessManager.h"

#include <memory>

namespace Velmora::FullVersion
{

// Shows its node while an owned business has a full collection timer.
class BusinessBadge : public BadgeComponent<BusinessBadge>, public Game::IBusinessHandler
{
public:
    // Autoreleased; null when allocation fails or there is no business manager.
    [[nodiscard]] static BusinessBadge* Create(std::shared_ptr<Game::IBusinessManager> businesses);

    bool init() override { return businesses_ != nullptr; }
    bool IsShown() const;
    void OnBusinessChanged(Game::IBusinessManager&, int) override { Evaluate(); }
    void OnBusinessActivated(Game::IBusinessManager&, int) override { Evaluate(); }

private:
    explicit BusinessBadge(std::shared_ptr<Game::IBusinessManager> businesses);

    std::shared_ptr<Game::IBusinessManager> businesses_;
    HandlerRegistration<Game::IBusinessManager, Game::IBusinessHandler> registration_;
};

} // namespace Velmora::FullVersion
