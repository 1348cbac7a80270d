#pragma once

// The card game's rules: six face-down cards (three turn-downs, two girlfriends, one pile of coins), one
// pick per deal with its immediate effects, and the bonus of a watched video. The game model is reached
// through GameContext. Main thread only.

#include <array>
#include <memory>
#include <random>

#include "base/HandlerRegistration.h"
#include "framework/Text/Formatter.h"
#include "game/Quantities/Coins.h"
#include "game/Storage/SaveNow.h"
#include "game/Storage/State.h"

namespace Velmora
{
class IBalance;
}

namespace Velmora::FullVersion
{
class AdsContext;
class MinigameState;
} // namespace Velmora::FullVersion

namespace Velmora::Game
{
class IFindings;
class IJob;
class Loop;
} // namespace Velmora::Game

namespace Velmora::FindGirl
{

// A card's kind, and so the outcome of the deal once it is taken.
enum class Outcome : int
{
    None = 0,
    NotMyGirl = 1,
    MyGirl = 2,
    Coins = 3,
};

inline constexpr int kCards = 6;
inline constexpr int kLoveCoins = 250;
inline constexpr int kLoveHappiness = 5;
inline constexpr int kLostHappiness = 10;
inline constexpr int kCashCoins = 500;
inline constexpr int kVideoCoins = 500;
inline constexpr int kVideoHappiness = 10;

// Uniform integers in an inclusive range.
class IRandom
{
public:
    virtual ~IRandom() = default;
    virtual int Next(int lo, int hi) = 0;
};

// One Mersenne twister, seeded once from the system's random device; when the device cannot be read the
// seed is taken from the clock instead (logged once).
class DeviceRandom : public IRandom
{
public:
    DeviceRandom();
    int Next(int lo, int hi) override;

private:
    std::mt19937 engine_;
};

// The six cards of a deal; the cards drawn leave it.
class Deck
{
public:
    // Three NotMyGirl, two MyGirl and one Coins at positions drawn from 1 to 5; a source stuck on a spent
    // kind gets the kinds left in order after 1000 draws.
    void Build(IRandom& random);
    // A card drawn uniformly from those left, removed; None from an empty deck.
    Outcome Draw(IRandom& random);

    int GetCount() const { return count_; }
    int GetDrawn() const { return drawn_; }
    const std::array<Outcome, kCards>& GetCards() const { return cards_; }

private:
    std::array<Outcome, kCards> cards_{};
    int count_ = 0;
    int drawn_ = -1;
};

// What the card game changes in the play-through. Registers with the mini-game record while it lives.
class GameContext : public Storage::IStateHandler
{
public:
    explicit GameContext(std::shared_ptr<FullVersion::MinigameState> state);
    ~GameContext() override;
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    void SaveState() override {}

    virtual QethGames::Text::Formatter<Velmora::Coins> GetCoinsFormatter() const = 0;
    virtual std::shared_ptr<IBalance> GetBalance() const = 0;
    virtual std::shared_ptr<Velmora::Game::IFindings> GetFindings() const = 0;
    virtual void ChangeHappiness(int change) = 0;
    virtual void AddCoins(int amount) = 0;
    // One more girlfriend found; the record's score follows the count.
    virtual void AddFinding() = 0;

    Outcome GetOutcome() const { return outcome_; }
    void SetOutcome(Outcome outcome) { outcome_ = outcome; }
    // Writes the save document at once; the rules run it after a pick's and a video's effects. May be
    // empty.
    void SetSaveNow(Storage::SaveNow save) { save_ = std::move(save); }
    const Storage::SaveNow& GetSaveNow() const { return save_; }

protected:
    const std::shared_ptr<FullVersion::MinigameState>& GetState() const { return state_; }

private:
    Outcome outcome_ = Outcome::None;
    std::shared_ptr<FullVersion::MinigameState> state_;
    Storage::SaveNow save_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

// The rules over the context: the effects of a pick and of a watched video, each once per call.
class Game
{
public:
    explicit Game(std::shared_ptr<GameContext> context);

    // Sets the outcome and applies its immediate effects: coins, then happiness, then the finding, and
    // saves them at once. A kind outside the table counts as NotMyGirl.
    Outcome ApplyPick(Outcome kind);
    // The video's bonus for the current outcome, once per pick (two videos watched for one pick pay
    // once), saved at once; nothing for None. The outcome stays.
    void ApplyVideoBonus();

    const std::shared_ptr<GameContext>& GetContext() const { return context_; }

private:
    std::shared_ptr<GameContext> context_;
    bool bonusPaid_ = false;
};

// Whether a card has been taken since the last deal.
struct Blocker
{
    bool blocked = false;
};

// What the screen's parts share for one play-through.
struct SessionContext
{
    // A null random source is the device's.
    SessionContext(std::shared_ptr<GameContext> context, std::weak_ptr<FullVersion::AdsContext> ads,
                   std::shared_ptr<Velmora::Game::Loop> loop, std::shared_ptr<Velmora::Game::IJob> job,
                   std::shared_ptr<IRandom> random = nullptr);

    std::weak_ptr<FullVersion::AdsContext> ads;
    std::shared_ptr<GameContext> context;
    std::shared_ptr<Game> game;
    std::shared_ptr<Velmora::Game::Loop> loop;
    std::shared_ptr<Velmora::Game::IJob> job;
    std::shared_ptr<IRandom> random;
};

} // namespace Velmora::FindGirl
