#include "game/TutorialV3/ListComponents.h"

#include "engine/ui/ScrollView.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/List.h"
#include "game/TutorialV3/ITutorialContext.h"

#include <new>

namespace Velmora::TutorialV3
{

ListFreeze::ListFreeze(const std::shared_ptr<ITutorialContext>& context)
    : context_(context), progress_(context_ ? context_->GetProgress() : nullptr)
{
    if (progress_)
        progress_->AddHandler(this, 0);
}

ListFreeze::~ListFreeze()
{
    if (progress_)
        progress_->RemoveHandler(this);
}

bool ListFreeze::IsFree() const
{
    return !progress_ || !progress_->GetRunningStage();
}

TutorialListComponent* TutorialListComponent::Create(const std::shared_ptr<ITutorialContext>& context)
{
    return Kiln::Initialized(new (std::nothrow) TutorialListComponent(context));
}

void TutorialListComponent::Refresh()
{
    auto* list = dynamic_cast<Kiln::List*>(getOwner());
    if (list != nullptr && list->GetScrollView() != nullptr)
        list->GetScrollView()->setTouchEnabled(IsFree());
}

TutorialScrollViewComponent*
TutorialScrollViewComponent::Create(const std::shared_ptr<ITutorialContext>& context)
{
    return Kiln::Initialized(new (std::nothrow) TutorialScrollViewComponent(context));
}

void TutorialScrollViewComponent::Refresh()
{
    if (auto* widget = dynamic_cast<kiln::ui::Widget*>(getOwner()))
        widget->setTouchEnabled(IsFree());
}

} // namespace Velmora::TutorialV3
