/*
 * Lights a badge from the state of the businesses. Nothing is cached: IsShown scans the manager
 * afresh, and the business events received through the registration prompt a new evaluation.
 */
#include "game/ItemsScene/BusinessBadge.h"

#include "game/Game/Business.h"
#include "game/Kiln/Creation.h"

#include <new>

namespace Velmora::FullVersion
{

BusinessBadge* BusinessBadge::Create(std::shared_ptr<Game::IBusinessManager> businesses)
{
    return Kiln::Initialized(new (std::nothrow) BusinessBadge(std::move(businesses)));
}

// The pointer is copied into businesses_ before the registration takes it, so init can still test
// it.
BusinessBadge::BusinessBadge(std::shared_ptr<Game::IBusinessManager> businesses)
    : businesses_(businesses),
      registration_(std::move(businesses), static_cast<Game::IBusinessHandler*>(this))
{
}

bool BusinessBadge::IsShown() const
{
    for (int i = 0; i < businesses_->GetCount(); ++i)
    {
        // Empty slots are skipped, and an empty manager gives false.
        const Game::Business* business = businesses_->Get(i);
        if (business != nullptr && business->isBought && business->IsCycleComplete())
            return true;
    }
    return false;
}

} // namespace Velmora::FullVersion
