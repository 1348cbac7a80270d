#pragma once

#include "base/HandlerRegistration.h"
#include "engine/base/Value.h"
#include "game/Storage/State.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Velmora::WinGame
{

// The record of the victory under "WinGameKey": whether the win-game dialog was presented.
class State : public Storage::IState
{
public:
    static constexpr const char* kKey = "WinGameKey";
    static constexpr const char* kPresentedKey = "WinGameWasPresented";

    State() = default;
    // From the dictionary under "WinGameKey"; an unreadable flag reads as none.
    [[nodiscard]] static std::shared_ptr<State> Load(const kiln::ValueMap& dictionary);

    void Save(kiln::ValueMap& document) override;

    std::optional<bool> presented = false;
};

// The play-through's victory: the dialog is presented once, and the record remembers it.
class Context : public Storage::IStateHandler
{
public:
    explicit Context(std::shared_ptr<State> state);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    bool IsPresented() const { return presented_; }
    // The game is won: the win-game dialog opens. The first time in the play-through (also across
    // restarts) the victory goes to the analytics.
    void MarkPresented();
    // The victory's report ("Win_game" with the installation's count of games won); none while unset.
    void SetVictoryReporter(std::function<void()> reporter) { victoryReporter_ = std::move(reporter); }
    // The steps of the victory path go to the analytics' "End_Game" event; none while no reporter is set.
    void SetEndGameReporter(std::function<void(int)> reporter) { endGameReporter_ = std::move(reporter); }
    void ReportEndGameStep(int step) const
    {
        if (endGameReporter_)
            endGameReporter_(step);
    }
    void SaveState() override;

private:
    std::shared_ptr<State> state_;
    bool presented_ = false;
    std::function<void(int)> endGameReporter_;
    std::function<void()> victoryReporter_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

} // namespace Velmora::WinGame
