#pragma once

#include "game/FullVersion/RecordLink.h"

#include <memory>
#include <vector>

namespace QethGames::System
{
class ICalendar;
} // namespace QethGames::System

namespace QethGames::Utils
{
class IRandomizer;
} // namespace QethGames::Utils

namespace Velmora
{
class RemoteCalendar;
class ServiceRegistry;
class TextContext;
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Achievements
{
class Context;
} // namespace Velmora::Achievements

namespace Velmora::BalanceInfoScene
{
class ApplicationContext;
} // namespace Velmora::BalanceInfoScene

namespace Velmora::BusinessScene
{
class Context;
} // namespace Velmora::BusinessScene

namespace Velmora::DeathYearsDialog
{
struct FiredFlags;
} // namespace Velmora::DeathYearsDialog

namespace Velmora::DepositScene
{
class Context;
} // namespace Velmora::DepositScene

namespace Velmora::Events
{
class Context;
} // namespace Velmora::Events

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::WinGame
{
class Context;
} // namespace Velmora::WinGame

namespace Velmora::WishesSystem
{
class Context;
} // namespace Velmora::WishesSystem

namespace Velmora::FullVersion
{

class AdsContext;
class BalanceInfoSceneContext;
class GameState;
class StoreContext;

// The finance and life features of one play-through, built in the composition's order right after the
// game model: achievements, random events, wishes, deposits, businesses, the balance information's game side,
// the death-years warning's flags and the victory. Built by the composition root, which knows every one of
// them; the features' installers read its members. Their records come from the game's record (a damaged one
// gives its fallback, never a failed game) and go back into it at every save.
class FinanceFeatures
{
public:
    struct Services
    {
        std::shared_ptr<SettingsContext> settings;
        std::shared_ptr<QethGames::System::ICalendar> calendar;
        std::shared_ptr<RemoteCalendar> remoteCalendar;
        std::shared_ptr<TextContext> text;
        std::shared_ptr<StoreContext> store;
        std::weak_ptr<AdsContext> ads;
        std::shared_ptr<BalanceInfoScene::ApplicationContext> balanceInfo;
        // The random events' draws; without one they draw from their own uniform source.
        std::shared_ptr<QethGames::Utils::IRandomizer> random;
    };

    FinanceFeatures(const GameState& record, const std::shared_ptr<Game::Context>& game,
                    const Services& services);
    ~FinanceFeatures();
    FinanceFeatures(const FinanceFeatures&) = delete;
    FinanceFeatures& operator=(const FinanceFeatures&) = delete;

    // Each feature's context lent to the installers that require it, by its type; these members own it.
    void Lend(ServiceRegistry& registry) const;

    std::shared_ptr<Achievements::Context> achievements;
    std::shared_ptr<Events::Context> events;
    std::shared_ptr<WishesSystem::Context> wishes;
    std::shared_ptr<DepositScene::Context> deposits;
    std::shared_ptr<BusinessScene::Context> business;
    std::shared_ptr<BalanceInfoSceneContext> balanceInfo;
    std::shared_ptr<DeathYearsDialog::FiredFlags> deathYearsFlags;
    std::shared_ptr<WinGame::Context> victory;

private:
    std::vector<std::unique_ptr<RecordLink>> links_;
};

} // namespace Velmora::FullVersion
