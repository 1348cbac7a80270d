/*
 * Builds a badge tied to one category, which re-evaluates on hint changes once registered.
 */
#include "game/ItemsScene/HintBadge.h"

#include "game/Kiln/Creation.h"

#include <new>

namespace Velmora::FullVersion
{

HintBadge* HintBadge::Create(std::shared_ptr<HintDetector> detector, ItemCategory category)
{
    return Kiln::Initialized(new (std::nothrow) HintBadge(std::move(detector), category));
}

// detector_ is declared before registration_, so it copies the parameter before registration_
// moves it.
HintBadge::HintBadge(std::shared_ptr<HintDetector> detector, ItemCategory category)
    : detector_(detector), category_(static_cast<int>(category)),
      registration_(std::move(detector), static_cast<IHintHandler*>(this))
{
}

} // namespace Velmora::FullVersion
