#pragma once

#include "base/HandlerRegistration.h"
#include "engine/base/Value.h"
#include "game/Storage/State.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Game
{
class IActionFactory;
}

namespace Velmora::Mail
{

// A letter from the game server with its coin reward.
struct Letter
{
    std::string title;
    std::string body;
    std::string id;
    std::uint64_t reward = 0;
    bool isNew = false;
    bool isConsumed = false;
};

// The saved mail of a play-through, under "MailStateKey": the player id, the waiting letters and the ids of
// the letters already paid (the newest kept, at most kConsumedIdLimit).
class State : public Storage::IState
{
public:
    static constexpr std::size_t kConsumedIdLimit = 256;

    State() = default;
    // From the dictionary under "MailStateKey"; keys of another kind are left at their defaults.
    [[nodiscard]] static std::shared_ptr<State> Load(const kiln::ValueMap& record);
    // The record under "MailStateKey" of a play-through's dictionary; a new one when there is none.
    [[nodiscard]] static std::shared_ptr<State> LoadFrom(const kiln::ValueMap& game);
    // Writes the record under "MailStateKey" of the play-through's dictionary.
    void Save(kiln::ValueMap& game) override;

    std::string playerId;
    kiln::ValueVector letters;
    std::vector<std::string> consumedIds;
};

// The letters of the open play-through. Rewards are paid through the game model's actions when the first
// letter is taken; a letter whose id is waiting or was already paid is not added again. Main thread only.
class Context : public Storage::IStateHandler
{
public:
    Context(std::shared_ptr<Game::IActionFactory> actions, std::shared_ptr<State> state);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Appends the letters of the server's letters text (a JSON array); anything else adds nothing.
    // Returns how many were added.
    std::size_t AddLetters(std::string_view text);
    // Pays the first letter's reward once and removes it; nothing when there is no letter.
    void ConsumeFirst();
    // Fills the record before it is saved.
    virtual void UpdateState();
    void SaveState() override { UpdateState(); }

    std::string playerId;
    std::deque<Letter> letters;

private:
    bool IsKnown(const std::string& id) const;

    std::shared_ptr<Game::IActionFactory> actions_;
    std::shared_ptr<State> state_;
    std::deque<std::string> consumedIds_;
    HandlerRegistration<State, Storage::IStateHandler> registration_;
};

// A reward text, number or flag as coins: fractions cut off, held within 0 and the signed 64-bit maximum;
// negative and non-numeric values give 0.
std::uint64_t ToReward(const kiln::Value& value);

} // namespace Velmora::Mail
