/*
 * Deals and draws the cards of the game and turns the one taken into coins, happiness and a
 * finding. Deck::Build fills the deck and Deck::Draw takes an Outcome from it. Game::ApplyPick
 * stores that outcome in GameContext and applies its effects; Game::ApplyVideoBonus reads it back
 * from there, so it pays nothing before a first pick. Both pass their effects to GrantAndSave
 * together with the context's save function.
 */
#include "game/FindGirl/Game.h"

#include <chrono>
#include <exception>
#include <utility>

#include "engine/base/Log.h"
#include "framework/Utils/Randomizer.h"
#include "game/FullVersion/MinigameState.h"

namespace Velmora::FindGirl
{

namespace
{
constexpr kiln::Logger logger{"FINDGIRL"};

// Reading the random device can throw. The cast keeps the low bits of the clock's count, the part
// that changes fastest.
std::mt19937::result_type DeviceSeed()
{
    try
    {
        return QethGames::Utils::DeviceSeed();
    }
    catch (const std::exception& error)
    {
        logger.warningOnce("no random device ({}): the cards are shuffled from the clock", error.what());
        return static_cast<std::mt19937::result_type>(
            std::chrono::steady_clock::now().time_since_epoch().count());
    }
}
} // namespace

// ---- Random -----------------------------------------------------------------------------------------------

DeviceRandom::DeviceRandom() : engine_(DeviceSeed()) {}

// The standard distribution requires lo <= hi, so a reversed range is answered with lo, without a
// draw.
int DeviceRandom::Next(int lo, int hi)
{
    if (hi < lo)
        return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine_);
}

// ---- Deck -------------------------------------------------------------------------------------------------

namespace
{
constexpr int kDrawAttempts = 1000;
} // namespace

// The counts 3 + 2 + 1 match the six cards, so each card finds a kind left. Draws of 4, 5 or a
// spent kind are repeated, so with a uniform source the kinds left are equally likely whatever
// their counts: the first card is Coins about one time in three.
void Deck::Build(IRandom& random)
{
    count_ = kCards;
    drawn_ = -1;
    int notMine = 3;
    int mine = 2;
    int coins = 1;
    for (Outcome& card : cards_)
    {
        // A source that keeps answering a spent kind cannot hang the deal: after enough draws the
        // first kind left is taken.
        int r = 0;
        for (int attempt = 0; attempt < kDrawAttempts; ++attempt)
        {
            r = random.Next(1, 5);
            if ((r == 1 && notMine > 0) || (r == 2 && mine > 0) || (r == 3 && coins > 0))
                break;
            // Clears the rejected draw, so that 0 after the loop means no attempt succeeded.
            r = 0;
        }
        if (r == 0)
            r = notMine > 0 ? 1 : (mine > 0 ? 2 : 3);
        if (r == 1)
        {
            card = Outcome::NotMyGirl;
            --notMine;
        }
        else if (r == 2)
        {
            card = Outcome::MyGirl;
            --mine;
        }
        else
        {
            card = Outcome::Coins;
            coins = 0;
        }
    }
}

Outcome Deck::Draw(IRandom& random)
{
    if (count_ < 1)
        return Outcome::None;
    int index = random.Next(0, count_ - 1);
    // Keeps a source that ignores the bounds within the cards left.
    if (index < 0 || index >= count_)
        index = 0;
    const Outcome kind = cards_[static_cast<std::size_t>(index)];
    // Closes the gap and keeps the order: taking index 2 of 6 moves cards 3 to 5 down by one. The
    // old last slot keeps its value but lies past count_.
    for (int i = index; i + 1 < count_; ++i)
        cards_[static_cast<std::size_t>(i)] = cards_[static_cast<std::size_t>(i + 1)];
    --count_;
    drawn_ = index;
    return kind;
}

// ---- Context ----------------------------------------------------------------------------------------------

GameContext::GameContext(std::shared_ptr<FullVersion::MinigameState> state)
    : state_(std::move(state)), registration_(state_, static_cast<Storage::IStateHandler*>(this), 0)
{
}

GameContext::~GameContext() = default;

// ---- Rules ------------------------------------------------------------------------------------------------

Game::Game(std::shared_ptr<GameContext> context) : context_(std::move(context)) {}

Outcome Game::ApplyPick(Outcome kind)
{
    // None becomes NotMyGirl as well, so every pick leaves an outcome that a video can add to.
    if (kind != Outcome::MyGirl && kind != Outcome::Coins)
        kind = Outcome::NotMyGirl;
    context_->SetOutcome(kind);
    bonusPaid_ = false;
    Storage::GrantAndSave(
        [this, kind]
        {
            switch (kind)
            {
            case Outcome::MyGirl:
                context_->AddCoins(kLoveCoins);
                context_->ChangeHappiness(kLoveHappiness);
                context_->AddFinding();
                break;
            case Outcome::Coins:
                context_->AddCoins(kCashCoins);
                break;
            default:
                context_->ChangeHappiness(-kLostHappiness);
                break;
            }
        },
        context_->GetSaveNow());
    return kind;
}

// Comes on top of the pick's own effects: NotMyGirl gets +10 happiness against its -10, Coins
// reaches 1000 coins, and MyGirl 750 coins and 15 happiness.
void Game::ApplyVideoBonus()
{
    if (bonusPaid_ || context_->GetOutcome() == Outcome::None)
        return;
    // Set before the effects, so a second call arriving while they run pays nothing.
    bonusPaid_ = true;
    Storage::GrantAndSave(
        [this]
        {
            switch (context_->GetOutcome())
            {
            case Outcome::NotMyGirl:
                context_->ChangeHappiness(kVideoHappiness);
                break;
            case Outcome::Coins:
                context_->AddCoins(kVideoCoins);
                break;
            case Outcome::MyGirl:
                context_->AddCoins(kVideoCoins);
                context_->ChangeHappiness(kVideoHappiness);
                break;
            default:
                break;
            }
        },
        context_->GetSaveNow());
}

// The game is built from the member context, since the parameter has been moved from by then;
// context must therefore stay declared before game.
SessionContext::SessionContext(std::shared_ptr<GameContext> context_,
                               std::weak_ptr<FullVersion::AdsContext> ads_,
                               std::shared_ptr<Velmora::Game::Loop> loop_,
                               std::shared_ptr<Velmora::Game::IJob> job_, std::shared_ptr<IRandom> random_)
    : ads(std::move(ads_)), context(std::move(context_)), game(std::make_shared<Game>(context)),
      loop(std::move(loop_)), job(std::move(job_)),
      random(random_ != nullptr ? std::move(random_) : std::make_shared<DeviceRandom>())
{
}

} // namespace Velmora::FindGirl
