#include "game/TriggerTutorial/Components.h"

#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/List.h"
#include "game/TriggerTutorial/ITutorialContext.h"

#include <new>
#include <utility>

namespace Velmora::TriggerTutorial
{

ControlTutorialComponent* ControlTutorialComponent::Create(std::function<void()> action)
{
    return Kiln::Initialized(new (std::nothrow) ControlTutorialComponent(std::move(action)));
}

void ControlTutorialComponent::onEnter()
{
    auto* widget = dynamic_cast<kiln::ui::Widget*>(getOwner());
    if (widget == nullptr)
        return;
    widget->addTouchEventListener(
        [action = action_](kiln::Ref*, kiln::ui::Widget::TouchEventType type)
        {
            if (type == kiln::ui::Widget::TouchEventType::ENDED && action)
                action();
        });
}

TutorialListComponent* TutorialListComponent::Create(const std::shared_ptr<ITutorialContext>& context)
{
    return Kiln::Initialized(new (std::nothrow) TutorialListComponent(context));
}

TutorialListComponent::TutorialListComponent(std::shared_ptr<ITutorialContext> context)
    : context_(std::move(context)), progress_(context_ ? context_->GetProgress() : nullptr)
{
    if (progress_)
        progress_->AddHandler(this, 0);
}

TutorialListComponent::~TutorialListComponent()
{
    if (progress_)
        progress_->RemoveHandler(this);
}

void TutorialListComponent::Update()
{
    auto* list = dynamic_cast<Kiln::List*>(getOwner());
    if (list == nullptr || list->GetScrollView() == nullptr)
        return;
    list->GetScrollView()->setTouchEnabled(!progress_ || !progress_->GetRunningStage());
}

} // namespace Velmora::TriggerTutorial
