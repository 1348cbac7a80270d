/*
 * Runs slot columns by giving each cell its own move action, and lets the column's last child
 * bring in the next filler through a callback, so the chain feeds itself until the column is
 * stopped. Run also puts a delayed StopColumn on each column, while Stop does the same work at
 * once for columns that still have actions. Both halt the cells, ask the provider for the outcome
 * cell and one random cell on top, and let EndAnimation settle the column before the handlers are
 * told. The callbacks hold the animation and the columns by raw pointer, so the animation has to
 * outlive a running spin.
 */
#include "game/Slots/SlotAnimation.h"

#include <new>
#include <string>
#include <utility>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/PropertyActions.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Animation/AnimationContext.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/Marker.h"
#include "game/Kiln/ShaderComponents.h"
#include "game/Slots/Game.h"

namespace Velmora::OLSlots
{

namespace
{

constexpr const char* kMoveWatcher = "moveWatcher";

// The last child counts as the topmost cell, so a provider has to append its new cell as the
// column's last child.
kiln::Node* LastChild(kiln::Node* column)
{
    const auto& children = column->getChildren();
    return children.empty() ? nullptr : children.back();
}

// Clears the "moveWatcher" callback as well as the actions. A leftover watcher would bring another
// filler into a stopped column, and a leftover move would end in the cell's removal.
void StopEverything(kiln::Node* node)
{
    node->unscheduleAllCallbacks();
    node->stopAllActions();
}

} // namespace

// ---- Cell
// ---------------------------------------------------------------------------------------------------

SlotCell* SlotCell::create()
{
    return Kiln::Initialized(new (std::nothrow) SlotCell());
}

void SlotCell::OnLoad()
{
    // Until this lookup the icon is null, and SetBlur and SetSymbol leave the picture alone.
    icon_ = dynamic_cast<kiln::Sprite*>(QethGames::Kiln::FindNode(this, "Icon"));
    SetBlur(false);
}

void SlotCell::SetBlur(bool on)
{
    if (icon_ == nullptr)
        return;
    if (auto* blur = QethGames::Kiln::GetComponent<Kiln::BlurShaderComponent>(icon_))
        blur->SetEnabled(on);
}

bool SlotCell::IsBlurred() const
{
    const auto* blur =
        icon_ != nullptr ? QethGames::Kiln::GetComponent<Kiln::BlurShaderComponent>(icon_) : nullptr;
    return blur != nullptr && blur->IsEnabled();
}

void SlotCell::StartSpin()
{
    SetBlur(true);
}

void SlotCell::StopSpin()
{
    SetBlur(false);
}

void SlotCell::SetSymbol(int symbol)
{
    // The number is kept even when no image can be shown, so GetSymbol returns what was last asked
    // for.
    symbol_ = symbol;
    const char* name = kSymbolImages.Name(static_cast<SlotSymbol>(symbol));
    if (icon_ == nullptr || name == nullptr)
        return;
    if (kiln::SpriteFrame* frame = kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        icon_->setSpriteFrame(frame);
}

// ---- Movement
// -----------------------------------------------------------------------------------------------

float ReelSpeed(float columnHeight, float cellHeight)
{
    // With H = 400 and h = 200 the speed is 400 + 2100 = 2500 points per second, and a cell goes
    // from the top edge to -h in 600 / 2500 = 0.24 seconds.
    return columnHeight + 10.5f * cellHeight;
}

void MoveFunctions(kiln::Node* cell, kiln::Node* column, std::function<void()> onNext)
{
    const float h = cell->getContentSize().height;
    const float H = column->getContentSize().height;
    const float speed = ReelSpeed(H, h);
    // The time follows from the distance left, so cells at different heights share one speed: at
    // 2500 points per second and h = 200, a cell at y = 400 takes 0.24 seconds and one at y = 0
    // takes 0.08. A speed of zero gives a duration of zero.
    const float duration = speed > 0.0f ? (cell->getPositionY() + h) / speed : 0.0f;
    (void)cell->runAction(
        kiln::Sequence::create(kiln::MoveTo::create(duration, kiln::Vec2(cell->getPositionX(), -h)),
                               kiln::RemoveSelf::create(true)));
    // Just one cell may carry the chain on. If lower cells called onNext too, each would bring its
    // own filler into the column.
    if (LastChild(column) != cell || !onNext)
        return;
    // The cell is already inside, so the next one is due now. The provider has to place a filler
    // at or above H: one placed lower comes straight back here through ColumnAnimation and asks
    // for yet another in the same call.
    if (cell->getPositionY() < H)
    {
        onNext();
        return;
    }
    cell->schedule(
        [cell, H, onNext = std::move(onNext)](float)
        {
            if (cell->getPositionY() > H)
                return;
            // Copied first: unscheduling destroys this callback.
            const std::function<void()> next = onNext;
            cell->unschedule(kMoveWatcher);
            next();
        },
        kMoveWatcher);
}

// ---- Animation
// ----------------------------------------------------------------------------------------------

std::shared_ptr<SlotAnimation> SlotAnimation::MakeShared(std::shared_ptr<AnimationContext> animationContext,
                                                         std::shared_ptr<NewLineGenerator> lines,
                                                         std::shared_ptr<Game> game)
{
    SlotAnimation* made = Kiln::Initialized(
        new (std::nothrow) SlotAnimation(std::move(animationContext), std::move(lines), std::move(game)));
    if (made == nullptr)
        return nullptr;
    // The creation leaves the object autoreleased. This retain gives the shared pointer a
    // reference of its own, which its deleter releases instead of deleting the object.
    made->retain();
    return std::shared_ptr<SlotAnimation>(made, [](SlotAnimation* animation) { animation->release(); });
}

SlotAnimation::SlotAnimation(std::shared_ptr<AnimationContext> animationContext,
                             std::shared_ptr<NewLineGenerator> lines, std::shared_ptr<Game> game)
    : animationContext_(std::move(animationContext)), lines_(std::move(lines)), game_(std::move(game))
{
}

void SlotAnimation::ColumnAnimation(kiln::Node* column, int index, const CellProvider& provider)
{
    // The new cell becomes the last child and so takes over the chain. A null cell ends it: no
    // further filler enters this column.
    kiln::Node* cell = provider(true, index);
    if (cell == nullptr)
        return;
    if (auto* slot = dynamic_cast<ISlotCell*>(cell))
        slot->StartSpin();
    // The provider is copied into the callback, which runs after the caller's reference may have
    // ended.
    MoveFunctions(cell, column,
                  [this, column, index, provider] { ColumnAnimation(column, index, provider); });
}

void SlotAnimation::Run(std::vector<kiln::Node*> columns, const CellProvider& provider)
{
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        // The delay sits on the column, so Stop can cancel it there and can tell from it that the
        // column still runs. Columns 0, 1 and 2 stop after 1.5, 2.0 and 2.5 seconds.
        kiln::Node* column = columns[i];
        const int index = static_cast<int>(i);
        // A copy: moving a cell may remove one.
        const kiln::Vector<kiln::Node*> cells = column->getChildren();
        for (kiln::Node* cell : cells)
        {
            if (auto* slot = dynamic_cast<ISlotCell*>(cell))
                slot->StartSpin();
            MoveFunctions(cell, column,
                          [this, column, index, provider] { ColumnAnimation(column, index, provider); });
        }
        (void)column->runAction(
            kiln::Sequence::create(kiln::DelayTime::create(kFirstStop + kStopGap * static_cast<float>(index)),
                                   kiln::CallFunc::create([this, column, index, provider]
                                                          { StopColumn(column, index, provider); })));
    }
}

void SlotAnimation::StopColumn(kiln::Node* column, int index, const CellProvider& provider)
{
    // The outcome cell has to come before the random one: EndAnimation rests the last child at H
    // and the one before it at H/2, the middle row. If the provider gave no random cell, the
    // outcome would rest at H instead.
    const kiln::Vector<kiln::Node*> cells = column->getChildren();
    for (kiln::Node* cell : cells)
        StopEverything(cell);
    (void)provider(false, index);
    (void)provider(true, index);
    (void)EndAnimation(column, [this, index] { NotifyStopped(index); });
}

void SlotAnimation::Stop(std::vector<kiln::Node*> columns, const CellProvider& provider)
{
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        kiln::Node* column = columns[i];
        // A column without actions is at rest and is not reported again. One that is still
        // settling has its pending report dropped by StopEverything and a new one set below.
        if (column->getNumberOfRunningActions() == 0)
            continue;
        // Cancels the delayed StopColumn, which would otherwise add two more cells after this
        // stop.
        StopEverything(column);
        const kiln::Vector<kiln::Node*> cells = column->getChildren();
        for (kiln::Node* cell : cells)
            StopEverything(cell);
        const int index = static_cast<int>(i);
        (void)provider(false, index);
        (void)provider(true, index);
        (void)EndAnimation(column, [this, index] { NotifyStopped(index); });
    }
}

float SlotAnimation::EndAnimation(kiln::Node* column, std::function<void()> done)
{
    kiln::Node* last = LastChild(column);
    const float H = column->getContentSize().height;
    float duration = 0.0f;
    if (last != nullptr)
    {
        const float speed = ReelSpeed(H, last->getContentSize().height);
        // The time the topmost cell needs to come down to H at reel speed: at y = 900 with H = 400
        // and h = 200 it is 500 / 2500 = 0.2 seconds. A cell at or below H gives zero, and the
        // column snaps into place.
        duration = speed > 0.0f ? (last->getPositionY() - H) / speed : 0.0f;
        if (duration < 0.0f)
            duration = 0.0f;
    }
    const kiln::Vector<kiln::Node*> cells = column->getChildren();
    const std::size_t count = cells.size();
    for (std::size_t k = 0; k < count; ++k)
    {
        kiln::Node* cell = cells.at(count - 1 - k);
        // Here k counts from the top. With H = 400 the rows are 400, 200 and 0, and older cells go
        // on to -200 and lower. They share one duration, so they arrive together, and they stay
        // children of the column.
        const float y = (2.0f - static_cast<float>(k)) * H / 2.0f;
        (void)cell->runAction(
            kiln::Sequence::create(kiln::MoveTo::create(duration, kiln::Vec2(cell->getPositionX(), y)),
                                   kiln::CallFunc::create(
                                       [cell]
                                       {
                                           // StopSpin belongs to SlotCell and not to ISlotCell,
                                           // hence the narrower cast than at the start of the
                                           // spin.
                                           if (auto* slot = dynamic_cast<SlotCell*>(cell))
                                               slot->StopSpin();
                                       })));
    }
    (void)column->runAction(
        kiln::Sequence::create(kiln::DelayTime::create(duration), kiln::CallFunc::create(std::move(done))));
    return duration;
}

void SlotAnimation::NotifyStopped(int index)
{
    handlers_.Notify([index](IAnimationHandler* handler) { handler->OnColumnStopped(index); });
}

void SlotAnimation::PlayWinMoney(kiln::Node* root) const
{
    if (root == nullptr || animationContext_ == nullptr)
        return;
    // Both markers are needed; with one missing, no coins fly.
    kiln::Node* start = Kiln::FindMarkedNode(root, {"MoneyParticle", "StartTarget"});
    kiln::Node* end = Kiln::FindMarkedNode(root, {"MoneyParticle", "StopTarget"});
    if (start != nullptr && end != nullptr)
        animationContext_->FlyCoins(start, end);
}

} // namespace Velmora::OLSlots
