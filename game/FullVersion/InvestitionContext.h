#pragma once

#include "base/HandlerRegistration.h"
#include "framework/Text/Formatter.h"
#include "game/Quantities/Coins.h"
#include "game/Storage/State.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora
{
class IBalance;
class TextContext;
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Game
{
class Context;
class Investition;
class State;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

// A row of the investment table; each group pairs one bought with coins and a premium one of price 0.
struct InvestitionEntry
{
    std::string id;
    Coins price{0};
    Coins income{0};
    bool premium = false;
    int group = 0;
};

// The investments of a play-through as the items and store screens see them: the table with prices and
// incomes, whether one is held, whether it can be paid, its income text and the action that buys it.
// Before each save it replaces the record's list of held investments. Main thread only.
class InvestitionContext : public Storage::IStateHandler
{
public:
    InvestitionContext(const std::shared_ptr<SettingsContext>& settings,
                       const std::shared_ptr<TextContext>& text, const std::shared_ptr<Game::Context>& game,
                       const std::shared_ptr<Game::State>& state);
    ~InvestitionContext() override;
    InvestitionContext(const InvestitionContext&) = delete;
    InvestitionContext& operator=(const InvestitionContext&) = delete;

    std::shared_ptr<IBalance> GetBalance() const;
    bool IsActive(const std::string& id) const;
    // False for an id outside the table.
    bool HasEnoughCoins(const std::string& id) const;
    // The first entry with the id, or null; borrowed from the context.
    const InvestitionEntry* Find(std::string_view id) const;
    // Buys the investment through the model's turn performer, which also pays for it.
    void Activate(const std::string& id);
    // The entries of a group in table order; borrowed from the context.
    std::vector<const InvestitionEntry*> GetByGroup(int group) const;
    const std::vector<InvestitionEntry>& GetEntries() const { return investments_; }
    const std::shared_ptr<Game::Investition>& GetInvestition() const { return investition_; }

    // The income text of an amount: the localized "StatsFormat" with the coins text for "$0".
    std::string FormatStats(Coins amount) const;
    const QethGames::Text::Formatter<Coins>& GetStatsFormatter() const { return statsFormatter_; }

    void SaveState() override;

private:
    std::shared_ptr<Game::Investition> investition_;
    std::vector<InvestitionEntry> investments_;
    QethGames::Text::Formatter<Coins> statsFormatter_;
    QethGames::Text::Formatter<Coins> coinsFormatter_;
    std::shared_ptr<Game::Context> game_;
    std::shared_ptr<Game::State> state_;
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

} // namespace Velmora::FullVersion
