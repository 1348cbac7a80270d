#include "game/TriggerTutorial/Blocker.h"

#include "game/Kiln/Creation.h"

#include <new>
#include <utility>

namespace Velmora::TriggerTutorial
{

Blocker* Blocker::create()
{
    return Kiln::Initialized(new (std::nothrow) Blocker());
}

bool Blocker::init()
{
    if (!kiln::ui::Widget::init())
        return false;
    setAnchorPoint(kiln::Vec2::ZERO);
    setTouchEnabled(true);
    return true;
}

void Blocker::InsertTarget(kiln::ui::Widget* target, std::function<void()> onTap)
{
    target_ = target;
    onTap_ = std::move(onTap);
    if (target == nullptr)
        forwarding_ = false;
}

bool Blocker::onTouchBegan(kiln::Touch* touch, kiln::Event* event)
{
    const bool taken = kiln::ui::Widget::onTouchBegan(touch, event);
    kiln::ui::Widget* target = target_.Get();
    forwarding_ = taken && target != nullptr && target->onTouchBegan(touch, event);
    return taken;
}

void Blocker::onTouchMoved(kiln::Touch* touch, kiln::Event* event)
{
    kiln::ui::Widget::onTouchMoved(touch, event);
    kiln::ui::Widget* target = target_.Get();
    if (forwarding_ && target != nullptr)
        target->onTouchMoved(touch, event);
}

void Blocker::onTouchEnded(kiln::Touch* touch, kiln::Event* event)
{
    kiln::ui::Widget::onTouchEnded(touch, event);
    kiln::ui::Widget* target = target_.Get();
    if (!forwarding_ || target == nullptr)
    {
        forwarding_ = false;
        return;
    }
    forwarding_ = false;
    const bool pressed = target->isHighlighted();
    target->onTouchEnded(touch, event);
    // The action may insert the next target, which replaces this one.
    if (const std::function<void()> onTap = onTap_; onTap && pressed)
        onTap();
}

void Blocker::onTouchCancelled(kiln::Touch* touch, kiln::Event* event)
{
    kiln::ui::Widget::onTouchCancelled(touch, event);
    kiln::ui::Widget* target = target_.Get();
    if (forwarding_ && target != nullptr)
        target->onTouchCancelled(touch, event);
    forwarding_ = false;
}

BackActionHandler::BackActionHandler(std::shared_ptr<Scene::BackActionDispatcher> dispatcher,
                                     std::shared_ptr<Scene::BackActionDispatcher> nested)
    : dispatcher_(std::move(dispatcher)), nested_(std::move(nested))
{
    if (dispatcher_)
        dispatcher_->Add(this);
    if (nested_)
        nested_->Add(this);
}

BackActionHandler::~BackActionHandler()
{
    if (nested_)
        nested_->Remove(this);
    if (dispatcher_)
        dispatcher_->Remove(this);
}

} // namespace Velmora::TriggerTutorial
