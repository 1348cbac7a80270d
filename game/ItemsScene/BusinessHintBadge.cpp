/*
 * Wires a badge to two sources, the businesses and the hint detector. An event from either leads
 * to the same evaluation, whose answer comes from the detector alone.
 */
#include "game/ItemsScene/BusinessHintBadge.h"

#include "game/Kiln/Creation.h"

#include <new>

namespace Velmora::FullVersion
{

BusinessHintBadge* BusinessHintBadge::Create(std::shared_ptr<Game::IBusinessManager> businesses,
                                             std::shared_ptr<HintDetector> detector)
{
    return Kiln::Initialized(new (std::nothrow)
                                 BusinessHintBadge(std::move(businesses), std::move(detector)));
}

// Both pointers are copied into members before the registrations take them over, which leaves init
// something to test.
BusinessHintBadge::BusinessHintBadge(std::shared_ptr<Game::IBusinessManager> businesses,
                                     std::shared_ptr<HintDetector> detector)
    : businesses_(businesses), detector_(detector),
      businessRegistration_(std::move(businesses), static_cast<Game::IBusinessHandler*>(this)),
      hintRegistration_(std::move(detector), static_cast<IHintHandler*>(this))
{
}

} // namespace Velmora::FullVersion
