#pragma once

// The reels: columns of cell nodes that run down at reel speed, a new filler entering whenever the
// topmost cell reaches the column's top edge, and stop one column after the other (or all at once) with
// the spin's outcome cell in the middle row. The animation owns no spin state: it lives in the actions
// and per-frame callbacks of the columns and cells, which die with them. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "base/HandlerList.h"
#include "engine/2d/Node.h"
#include "framework/Kiln/Component.h"

namespace kiln
{
class Sprite;
}

namespace Velmora
{
class AnimationContext;
}

namespace Velmora::OLSlots
{

class Game;
class NewLineGenerator;

// Makes a cell on top of a column: (random, column index); random false asks for the outcome's cell.
using CellProvider = std::function<kiln::Node*(bool, int)>;

class IAnimator
{
public:
    virtual ~IAnimator() = default;
    virtual void Run(std::vector<kiln::Node*> columns, const CellProvider& provider) = 0;
    virtual void Stop(std::vector<kiln::Node*> columns, const CellProvider& provider) = 0;
};

class IAnimationHandler
{
public:
    virtual ~IAnimationHandler() = default;
    // Never sent by the animation.
    virtual void OnAnimationStarted() {}
    // Once per column and spin, when the column is at rest.
    virtual void OnColumnStopped(int column) = 0;
};

class ISlotCell
{
public:
    virtual ~ISlotCell() = default;
    virtual void StartSpin() = 0;
    virtual void SetSymbol(int symbol) = 0;
};

// A reel cell from "Scenes/Slots/Cell.ksb": its "Icon" sprite shows the symbol, blurred while it spins.
class SlotCell : public kiln::Node, public ISlotCell, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static SlotCell* create();

    void OnLoad() override;
    void StartSpin() override;
    void StopSpin();
    // A symbol whose frame is not in the cache leaves the icon as it was.
    void SetSymbol(int symbol) override;

    int GetSymbol() const { return symbol_; }
    bool IsBlurred() const;

protected:
    SlotCell() = default;

private:
    void SetBlur(bool on);

    // A descendant: the cell's tree owns it.
    kiln::Sprite* icon_ = nullptr;
    int symbol_ = -1;
};

// The one movement of a cell: down to one cell height below the column at reel speed, then removed;
// the column's topmost cell calls `onNext` once it is within the column's top edge.
void MoveFunctions(kiln::Node* cell, kiln::Node* column, std::function<void()> onNext);

// Points per second for a cell of height h in a column of height H: H + 10.5 h.
float ReelSpeed(float columnHeight, float cellHeight);

class SlotAnimation : public IAnimator, public kiln::Node
{
public:
    // Seconds after `Run` at which the first column stops; each further one half a second later.
    static constexpr float kFirstStop = 1.5f;
    static constexpr float kStopGap = 0.5f;

    // Autoreleased; null when allocation or init fails. Held by a shared pointer that retains it (see
    // `MakeShared`), never placed in the scene.
    [[nodiscard]] static std::shared_ptr<SlotAnimation>
    MakeShared(std::shared_ptr<AnimationContext> animationContext, std::shared_ptr<NewLineGenerator> lines,
               std::shared_ptr<Game> game);

    void AddHandler(IAnimationHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IAnimationHandler* handler) { handlers_.Remove(handler); }

    void Run(std::vector<kiln::Node*> columns, const CellProvider& provider) override;
    void Stop(std::vector<kiln::Node*> columns, const CellProvider& provider) override;

    // A filler enters the column and runs; its arrival at the top edge brings the next.
    void ColumnAnimation(kiln::Node* column, int index, const CellProvider& provider);
    // Brings the column's cells to their rest rows (the last at H, the one before at H/2, the next at 0),
    // then calls `done`; the duration.
    float EndAnimation(kiln::Node* column, std::function<void()> done);
    // Coins fly from the node marked "MoneyParticle" "StartTarget" to the one marked "MoneyParticle"
    // "StopTarget" under the root.
    void PlayWinMoney(kiln::Node* root) const;

private:
    SlotAnimation(std::shared_ptr<AnimationContext> animationContext, std::shared_ptr<NewLineGenerator> lines,
                  std::shared_ptr<Game> game);

    void StopColumn(kiln::Node* column, int index, const CellProvider& provider);
    void NotifyStopped(int index);

    HandlerList<IAnimationHandler> handlers_;
    std::shared_ptr<AnimationContext> animationContext_;
    std::shared_ptr<NewLineGenerator> lines_;
    std::shared_ptr<Game> game_;
};

} // namespace Velmora::OLSlots
