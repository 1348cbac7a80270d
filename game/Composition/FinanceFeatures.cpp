/*
 * Builds the achievements, events, wishes, deposits, business, balance and victory contexts of one
 * play-through over its saved records, and saves those records when it is destroyed. For each
 * saved state the constructor reads a kept record, gives the state object to its context and adds
 * a link that holds the same object. The destructor lets the contexts go before the links save, so
 * the order there matters. Lend puts the objects into a registry where other features find them by
 * type.
 */
#include "game/FullVersion/FinanceFeatures.h"

#include "base/Registry.h"
#include "engine/base/Log.h"
#include "game/Achievements/Achievements.h"
#include "game/BalanceInfoScene/BalanceInfoSceneContext.h"
#include "game/BusinessScene/Context.h"
#include "game/DeathYearsDialog/MessageTrigger.h"
#include "game/DepositScene/Deposits.h"
#include "game/Events/Events.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/Context.h"
#include "game/Storage/Storage.h"
#include "game/WinGame/Victory.h"
#include "game/WishesSystem/Wishes.h"

namespace Velmora::FullVersion
{

FinanceFeatures::FinanceFeatures(const GameState& record, const std::shared_ptr<Game::Context>& game,
                                 const Services& services)
{
    // Achievements and events share this one record, while deposits and victory each have a record
    // of their own. Without it both are read from an empty map.
    const std::shared_ptr<Storage::KeptRecord> flat = record.GetKeptFlatRecords();
    const kiln::ValueMap empty;
    const kiln::ValueMap& stored = flat != nullptr ? flat->document : empty;

    // The link must get the very state object its context got: a copy would not see what the
    // context changes, and the old values would be saved.
    const auto link =
        [this](std::shared_ptr<Storage::KeptRecord> kept, std::shared_ptr<Storage::IState> state)
    { links_.push_back(std::make_unique<RecordLink>(std::move(kept), std::move(state))); };

    auto achievementsState = Achievements::State::Read(stored);
    if (achievementsState == nullptr)
    {
        // The strict read can fail merely because nothing was stored, so damage is logged only
        // when one of the two keys is present. ReadValid supplies the state either way.
        if (stored.count(Achievements::State::kAchievementsKey) != 0 ||
            stored.count(Achievements::State::kStatisticsKey) != 0)
            kiln::log("FinanceFeatures: the achievements record is damaged; its valid entries are kept");
        achievementsState = Achievements::State::ReadValid(stored);
    }
    achievements = std::make_shared<Achievements::Context>(services.settings, game, achievementsState);
    link(flat, achievementsState);

    auto eventsState = Events::State::Load(stored);
    if (eventsState == nullptr)
    {
        // Unlike the achievements, nothing is salvaged from a failed read: a default state takes
        // the place of the whole record.
        kiln::log("FinanceFeatures: the events record is damaged; the year is planned afresh");
        eventsState = std::make_shared<Events::State>();
    }
    events = std::make_shared<Events::Context>(services.settings, game, eventsState, services.random);
    link(flat, eventsState);

    wishes = std::make_shared<WishesSystem::Context>(services.settings, game);

    const std::shared_ptr<Storage::KeptRecord> depositRecord =
        record.GetKeptRecord(DepositScene::State::kKey);
    auto depositState = depositRecord != nullptr ? DepositScene::State::Load(depositRecord->document)
                                                 : std::make_shared<DepositScene::State>();
    // The play-through's own coin account, without the income buff.
    deposits = std::make_shared<DepositScene::Context>(services.calendar, services.remoteCalendar,
                                                       game->balance, services.text, depositState);
    link(depositRecord, depositState);

    business = std::make_shared<BusinessScene::Context>(services.remoteCalendar, game->businessManager,
                                                        game->balance, services.text, services.ads);
    // Takes the achievements context, so it is built after it and released before it.
    balanceInfo =
        std::make_shared<BalanceInfoSceneContext>(services.balanceInfo, game, achievements, services.store);
    // No record and no link belong to these flags, so they start anew with each construction.
    deathYearsFlags = std::make_shared<DeathYearsDialog::FiredFlags>();

    const std::shared_ptr<Storage::KeptRecord> victoryRecord = record.GetKeptRecord(WinGame::State::kKey);
    auto victoryState = victoryRecord != nullptr ? WinGame::State::Load(victoryRecord->document)
                                                 : std::make_shared<WinGame::State>();
    victory = std::make_shared<WinGame::Context>(victoryState);
    link(victoryRecord, victoryState);
}

FinanceFeatures::~FinanceFeatures()
{
    // The contexts write back into their records as they go; the links copy them into the game's record.
    victory.reset();
    balanceInfo.reset();
    business.reset();
    deposits.reset();
    wishes.reset();
    events.reset();
    achievements.reset();
    // Saving comes after the resets, so that what a context writes into its state while being
    // destroyed is still saved.
    for (const auto& each : links_)
        each->SaveState();
}

void FinanceFeatures::Lend(ServiceRegistry& registry) const
{
    registry.Borrow(achievements);
    registry.Borrow(events);
    registry.Borrow(wishes);
    registry.Borrow(deposits);
    registry.Borrow(business);
    registry.Borrow(balanceInfo);
    registry.Borrow(deathYearsFlags);
    registry.Borrow(victory);
}

} // namespace Velmora::FullVersion
