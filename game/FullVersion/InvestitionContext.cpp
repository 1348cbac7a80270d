/*
 * Serves investment queries from two sources: a table copied from the settings once at
 * construction, and the model's list of held investments, asked afresh on each call. Buying is
 * passed to the turn performer, so nothing here changes coins or holdings. The income formatter is
 * put together in the constructor from the localized pattern and the coins formatter. Through its
 * registration the context also hands the held ids to the saved state. Each source may be missing,
 * and the queries then answer false, null or empty.
 */
#include "game/FullVersion/InvestitionContext.h"

#include "framework/Text/Format.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/Investition.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace Velmora::FullVersion
{

namespace
{

// Writes the coins text at every plain placeholder of argument 0; other placeholders give no text.
struct StatsPrinter
{
    QethGames::Text::Format::Parsed pattern;
    QethGames::Text::Formatter<Coins> coins;

    // Copies the source text piece by piece: position marks the end of the last placeholder, and
    // the text from there to the next one goes out unchanged. With the coins text "50", the
    // pattern "+$0!" gives "+50!".
    std::string Print(Coins amount) const
    {
        const std::string text = coins ? coins(amount) : std::string();
        const std::string& source = pattern.GetText();
        std::ostringstream out;
        const char* position = source.data();
        for (const QethGames::Text::Format::Placeholder& record : pattern.GetPlaceholders())
        {
            out.write(position, record.start - position);
            if (record.index == 0 && record.name.empty() && record.spec.empty())
                out << text;
            position = record.end;
        }
        // The tail after the last placeholder, or the whole text when the pattern has none.
        out.write(position, source.data() + source.size() - position);
        return out.str();
    }
};

// Empty when the settings or their balance section are missing. The vector is not changed after
// construction, so the entry pointers given out by Find and GetByGroup hold as long as the context
// lives.
std::vector<InvestitionEntry> CopyTable(const std::shared_ptr<SettingsContext>& settings)
{
    std::vector<InvestitionEntry> entries;
    if (!settings || !settings->balance)
        return entries;
    entries.reserve(settings->balance->Investitions.size());
    for (const Settings::InvestitionItem& item : settings->balance->Investitions)
        entries.push_back(
            {std::string(item.Id), Coins{item.Price}, Coins{item.Income}, item.IsPremium, item.Group});
    return entries;
}

std::shared_ptr<Storage::IState> AsRecord(const std::shared_ptr<Game::State>& state)
{
    return state;
}

} // namespace

InvestitionContext::InvestitionContext(const std::shared_ptr<SettingsContext>& settings,
                                       const std::shared_ptr<TextContext>& text,
                                       const std::shared_ptr<Game::Context>& game,
                                       const std::shared_ptr<Game::State>& state)
    : investition_(game ? game->investments : nullptr), investments_(CopyTable(settings)),
      coinsFormatter_(text ? text->ResolveCoinsFormatter() : QethGames::Text::Formatter<Coins>()),
      game_(game), state_(state), registration_(AsRecord(state), static_cast<Storage::IStateHandler*>(this))
{
    // Without a localization, or without an entry in it, the key itself serves as the pattern.
    std::string_view pattern = "StatsFormat";
    if (text && text->GetLocalization())
        pattern = text->GetLocalization()->Find("StatsFormat").value_or("StatsFormat");
    statsFormatter_ = StatsPrinter{QethGames::Text::Format::Parsed(pattern), coinsFormatter_};
}

// Members go in reverse order of declaration. The registration is declared last, so it goes first,
// while the state and the model that SaveState reads still exist.
InvestitionContext::~InvestitionContext() = default;

std::shared_ptr<IBalance> InvestitionContext::GetBalance() const
{
    return game_ ? game_->balance : nullptr;
}

bool InvestitionContext::IsActive(const std::string& id) const
{
    // The model decides, not the table: an id with no table row is still looked up there.
    return investition_ && investition_->Find(id) != nullptr;
}

bool InvestitionContext::HasEnoughCoins(const std::string& id) const
{
    const InvestitionEntry* entry = Find(id);
    const std::shared_ptr<IBalance> balance = GetBalance();
    // The exact price is enough: 500 coins pay for a price of 500. An entry of price 0 passes at
    // any balance that is not negative.
    return entry != nullptr && balance && balance->GetCoins() >= entry->price;
}

const InvestitionEntry* InvestitionContext::Find(std::string_view id) const
{
    const auto found = std::find_if(investments_.begin(), investments_.end(),
                                    [id](const InvestitionEntry& entry) { return entry.id == id; });
    return found == investments_.end() ? nullptr : &*found;
}

void InvestitionContext::Activate(const std::string& id)
{
    // The id goes on as given; neither the table nor HasEnoughCoins is consulted here.
    if (game_ && game_->turnPerformer)
        game_->turnPerformer->Perform(id);
}

std::vector<const InvestitionEntry*> InvestitionContext::GetByGroup(int group) const
{
    std::vector<const InvestitionEntry*> entries;
    for (const InvestitionEntry& entry : investments_)
    {
        if (entry.group == group)
            entries.push_back(&entry);
    }
    return entries;
}

std::string InvestitionContext::FormatStats(Coins amount) const
{
    return statsFormatter_(amount);
}

void InvestitionContext::SaveState()
{
    // Without a model the list already in the state stays, rather than being replaced by an empty
    // one.
    if (!state_ || !investition_)
        return;
    std::vector<std::string> ids;
    // The clamp matters because a count of -1 would turn into a huge size_t in reserve.
    ids.reserve(static_cast<std::size_t>(std::max(investition_->GetCount(), 0)));
    for (int i = 0; i < investition_->GetCount(); ++i)
        ids.push_back(investition_->Get(i).id);
    state_->SetInvestitions(std::move(ids));
}

} // namespace Velmora::FullVersion
