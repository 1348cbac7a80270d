// The card game's rules: every deck holds three turn-downs, two girlfriends and one pile of coins; picks
// draw from the whole deck whatever card is tapped; each outcome's immediate effects and its video bonus;
// and the random source's edge cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "game/FindGirl/Game.h"
#include "game/FullVersion/MinigameState.h"

namespace Velmora::FindGirl
{
namespace
{

class SeededRandom : public IRandom
{
public:
    explicit SeededRandom(unsigned seed) : engine_(seed) {}
    int Next(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

private:
    std::mt19937 engine_;
};

// Gives the scripted numbers in turn, then the low bound.
class ScriptedRandom : public IRandom
{
public:
    explicit ScriptedRandom(std::deque<int> numbers) : numbers_(std::move(numbers)) {}
    int Next(int lo, int) override
    {
        if (numbers_.empty())
            return lo;
        const int next = numbers_.front();
        numbers_.pop_front();
        return next;
    }

private:
    std::deque<int> numbers_;
};

// Records what the game asks of the play-through.
class RecordingContext : public GameContext
{
public:
    explicit RecordingContext(std::shared_ptr<FullVersion::MinigameState> state = nullptr)
        : GameContext(std::move(state))
    {
    }
    QethGames::Text::Formatter<Velmora::Coins> GetCoinsFormatter() const override { return {}; }
    std::shared_ptr<IBalance> GetBalance() const override { return nullptr; }
    std::shared_ptr<Velmora::Game::IFindings> GetFindings() const override { return nullptr; }
    void ChangeHappiness(int change) override
    {
        happiness += change;
        calls.push_back('h');
    }
    void AddCoins(int amount) override
    {
        coins += amount;
        calls.push_back('c');
    }
    void AddFinding() override
    {
        ++findings;
        calls.push_back('f');
    }

    int happiness = 0;
    long long coins = 0;
    int findings = 0;
    std::string calls;
};

TEST(FindGirlDeck, EveryDeckHoldsThreeTurnDownsTwoGirlsAndOneCoinPile)
{
    SeededRandom random(7);
    Deck deck;
    for (int deal = 0; deal < 500; ++deal)
    {
        deck.Build(random);
        ASSERT_EQ(deck.GetCount(), kCards);
        const auto& cards = deck.GetCards();
        EXPECT_EQ(std::count(cards.begin(), cards.end(), Outcome::NotMyGirl), 3);
        EXPECT_EQ(std::count(cards.begin(), cards.end(), Outcome::MyGirl), 2);
        EXPECT_EQ(std::count(cards.begin(), cards.end(), Outcome::Coins), 1);
    }
    // Draws of 4 and 5, and of a kind whose quota is spent, are drawn again for the same position.
    ScriptedRandom scripted({4, 5, 1, 1, 1, 1, 2, 3, 3, 2});
    deck.Build(scripted);
    EXPECT_EQ(deck.GetCards(),
              (std::array<Outcome, kCards>{Outcome::NotMyGirl, Outcome::NotMyGirl, Outcome::NotMyGirl,
                                           Outcome::MyGirl, Outcome::Coins, Outcome::MyGirl}));
    // A source stuck on 1 cannot hang the deal: the kinds left follow in order.
    ScriptedRandom stuck({});
    deck.Build(stuck);
    EXPECT_EQ(deck.GetCards(),
              (std::array<Outcome, kCards>{Outcome::NotMyGirl, Outcome::NotMyGirl, Outcome::NotMyGirl,
                                           Outcome::MyGirl, Outcome::MyGirl, Outcome::Coins}));
}

TEST(FindGirlDeck, APickDrawsFromTheWholeDeckWithTheTablesChances)
{
    SeededRandom random(11);
    Deck deck;
    std::map<Outcome, int> seen;
    constexpr int kDeals = 60000;
    for (int deal = 0; deal < kDeals; ++deal)
    {
        deck.Build(random);
        ++seen[deck.Draw(random)];
        EXPECT_EQ(deck.GetCount(), kCards - 1);
    }
    EXPECT_NEAR(seen[Outcome::NotMyGirl] / double(kDeals), 1.0 / 2.0, 0.01);
    EXPECT_NEAR(seen[Outcome::MyGirl] / double(kDeals), 1.0 / 3.0, 0.01);
    EXPECT_NEAR(seen[Outcome::Coins] / double(kDeals), 1.0 / 6.0, 0.01);
}

TEST(FindGirlDeck, DrawsRemoveTheirCardAndAnEmptyDeckOrAStrayIndexStaysDefined)
{
    SeededRandom random(3);
    Deck deck;
    deck.Build(random);
    const std::array<Outcome, kCards> dealt = deck.GetCards();
    ScriptedRandom last({5, 99, -4});
    EXPECT_EQ(deck.Draw(last), dealt[5]);
    EXPECT_EQ(deck.GetDrawn(), 5);
    EXPECT_EQ(deck.Draw(last), dealt[0]) << "an index out of range takes the first card";
    EXPECT_EQ(deck.Draw(last), dealt[1]);
    EXPECT_EQ(deck.GetCount(), 3);
    while (deck.GetCount() > 0)
        (void)deck.Draw(last);
    EXPECT_EQ(deck.Draw(last), Outcome::None);
}

TEST(FindGirlGame, EachOutcomePaysAtOnceAndItsVideoOnTop)
{
    const struct
    {
        Outcome kind;
        const char* calls;
        long long coins;
        int happiness;
        int findings;
    } cases[] = {
        // Three times the girlfriend's win, twice the coins, and the lost happiness back.
        {Outcome::MyGirl, "chfch", 750, 15, 1},
        {Outcome::Coins, "cc", 1000, 0, 0},
        {Outcome::NotMyGirl, "hh", 0, 0, 0},
        // A kind outside the table counts as a turn-down.
        {static_cast<Outcome>(7), "hh", 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        auto context = std::make_shared<RecordingContext>();
        Game game(context);
        const Outcome taken = game.ApplyPick(c.kind);
        EXPECT_EQ(context->GetOutcome(), taken);
        game.ApplyVideoBonus();
        EXPECT_EQ(context->calls, c.calls) << static_cast<int>(c.kind);
        EXPECT_EQ(context->coins, c.coins) << static_cast<int>(c.kind);
        EXPECT_EQ(context->happiness, c.happiness) << static_cast<int>(c.kind);
        EXPECT_EQ(context->findings, c.findings) << static_cast<int>(c.kind);
        EXPECT_EQ(context->GetOutcome(), taken) << "the bonus keeps the outcome";
        // A second video for the same pick pays nothing; the next pick's video pays again.
        game.ApplyVideoBonus();
        EXPECT_EQ(context->calls, c.calls) << static_cast<int>(c.kind);
        (void)game.ApplyPick(c.kind);
        const std::size_t picked = context->calls.size();
        game.ApplyVideoBonus();
        EXPECT_GT(context->calls.size(), picked) << static_cast<int>(c.kind);
    }
    // A video after a restart grants nothing.
    auto context = std::make_shared<RecordingContext>();
    Game game(context);
    game.ApplyVideoBonus();
    EXPECT_TRUE(context->calls.empty());
}

TEST(FindGirlGame, TheContextJoinsTheRecordsHandlersWhileItLives)
{
    auto state = std::make_shared<FullVersion::MinigameState>();
    {
        RecordingContext context(state);
        EXPECT_EQ(state->GetHandlers().Count(), 1u);
    }
    EXPECT_EQ(state->GetHandlers().Count(), 0u);
}

TEST(FindGirlRandom, TheDeviceSourceStaysInItsRange)
{
    DeviceRandom random;
    for (int i = 0; i < 1000; ++i)
    {
        const int value = random.Next(1, 5);
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 5);
    }
    EXPECT_EQ(random.Next(3, 2), 3) << "an empty range gives its low bound";
}

} // namespace
} // namespace Velmora::FindGirl
