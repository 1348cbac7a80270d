/*
 * Ties a list's touch to the tutorial's progress: the base class receives the progress and IsFree
 * decides in Refresh whether the owner may scroll. The two components differ in the flag they pass
 * on.
 */
#include "game/TutorialV3/ListComponents.h"

#include "game/Kiln/Creation.h"
#include "game/TutorialV3/ITutorialContext.h"

#include <new>

namespace Velmora::TutorialV3
{

TutorialListComponent* TutorialListComponent::Create(const std::shared_ptr<ITutorialContext>& context)
{
    return Kiln::Initialized(new (std::nothrow) TutorialListComponent(context));
}

// A null context gives the base a null progress instead of being dereferenced.
TutorialListComponent::TutorialListComponent(const std::shared_ptr<ITutorialContext>& context)
    : ListFreeze(context ? context->GetProgress() : nullptr), context_(context)
{
}

void TutorialListComponent::Refresh()
{
    // False matches the fifth argument of this component's alias: the owner is a list with the
    // scroll view inside it, not the scroll view itself.
    Tutorial::SetListTouch(getOwner(), false, IsFree());
}

TutorialScrollViewComponent*
TutorialScrollViewComponent::Create(const std::shared_ptr<ITutorialContext>& context)
{
    return Kiln::Initialized(new (std::nothrow) TutorialScrollViewComponent(context));
}

TutorialScrollViewComponent::TutorialScrollViewComponent(const std::shared_ptr<ITutorialContext>& context)
    : ListFreeze(context ? context->GetProgress() : nullptr), context_(context)
{
}

void TutorialScrollViewComponent::Refresh()
{
    Tutorial::SetListTouch(getOwner(), true, IsFree());
}

} // namespace Velmora::TutorialV3
