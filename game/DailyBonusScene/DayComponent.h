#pragma once

#include <memory>
#include <vector>

#include "base/HandlerRegistration.h"
#include "framework/Kiln/Component.h"
#include "game/DailyBonusScene/DayList.h"

namespace kiln
{
class Node;
}

namespace Velmora::DailyBonusScene
{

// One day cell of the dialog: its reward texts, its day number, and the timeline of its state, replayed
// whenever the day list changes the cell's state. Main thread only.
class DayComponent : public QethGames::Kiln::Component<DayComponent>, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation fails or without a day list.
    [[nodiscard]] static DayComponent* Create(std::shared_ptr<DayList> days, int index);

    // Finds the labels and help panels among the owner's descendants and shows the cell's day.
    void OnLoad() override;
    // Plays the state's timeline on the cell and every descendant with children, children first, and
    // shows "AnchorValue" unless the state is "Activated".
    void Set(DayState state);

    int GetIndex() const { return index_; }

private:
    class Handler : public IDayHandler
    {
    public:
        explicit Handler(DayComponent& cell) : cell_(cell) {}
        void OnStateChanged(const Day& day) override;

    private:
        DayComponent& cell_;
    };

    DayComponent(std::shared_ptr<DayList> days, int index);
    void BindHelp(kiln::Node* cell);

    Handler handler_{*this};
    std::shared_ptr<DayList> days_;
    int index_ = 0;
    HandlerRegistration<DayList, IDayHandler> registration_;
};

} // namespace Velmora::DailyBonusScene
