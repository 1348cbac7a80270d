/*
 * Gives the slot machine, the clicker, the card game and the mini-game page their view of the
 * play-through. Coins earned in a game pass through a chain of IBalance wrappers that can add a
 * bonus, keep per-game statistics and report large wins before reaching the player's balance. The
 * page's context later reads those statistics back. Collaborators are often optional, and a
 * missing one removes its layer or turns the operation into a no-op. The order of the wrappers
 * matters, because each one sees the amount as the layer outside it passed it on.
 */
#include "game/MiniGames/MiniGameContexts.h"

#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include <cmath>

#include "game/Achievements/Achievements.h"
#include "game/BalanceInfoScene/BalanceInfoSceneContext.h"
#include "game/FullVersion/BuffedBalance.h"
#include "game/FullVersion/BuffedValueFormatter.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Game/Calendar.h"
#include "game/Game/Expenses.h"
#include "game/Game/Findings.h"
#include "game/Game/IEducation.h"
#include "game/Game/IWelfare.h"
#include "game/MiniGameInfoScene/ApplicationContext.h"
#include "game/RurirodeScene/GameManager.h"
#include "game/Slots/ApplicationContext.h"
#include "game/Slots/Jackpot.h"
#include "game/Text/TextContext.h"

namespace Velmora::FullVersion
{

RurirodeSceneContext::RurirodeSceneContext(
    const std::shared_ptr<SettingsContext>& settings, std::shared_ptr<QethGames::System::ICalendar> calendar,
    const std::shared_ptr<IBalance>& balance, std::shared_ptr<Game::Loop> gameLoop,
    std::shared_ptr<Game::IJob> jobModel, std::shared_ptr<MinigameState> minigameState,
    const std::shared_ptr<QethGames::System::IScheduler>& scheduler,
    const std::shared_ptr<Achievements::Context>& achievements, std::shared_ptr<Storage::IState> modelRecord)
    : RurirodeScene::Context(settings, std::move(calendar), balance, std::move(gameLoop), std::move(jobModel),
                             std::move(minigameState), scheduler),
      bankerRegistration_(std::move(modelRecord), &banker_, std::numeric_limits<int>::min())
{
    // Without achievements or a balance there is nothing to record, and the context keeps the
    // balance the base was constructed with.
    if (achievements == nullptr || balance == nullptr)
        return;
    decorator_ = std::make_shared<Achievements::MiniGamesStatisticsBalanceDecorator>(
        achievements->GetStatistics(), achievements->GetLibrary(), balance, MiniGame::Rurirode);
    // Replaces the plain balance given to the base, so that the clicker's coins are counted under
    // its own mini-game.
    SetBalance(decorator_);
}

RurirodeSceneContext::~RurirodeSceneContext()
{
    // The registration holds a pointer to banker_, so it is released while that member still
    // exists.
    bankerRegistration_.Release();
    decorator_.reset();
}

// ---- Card game ------------------------------------------------------------------------------------------

MiniGameBuff::MiniGameBuff(std::shared_ptr<Game::IEducation> education) : education_(std::move(education))
{
    // The slots are the only game given an education here. A game whose entry is empty never has
    // an active buff.
    educations_[static_cast<std::size_t>(MiniGame::Slots)] = "PremiumEducation1";
}

bool MiniGameBuff::IsActive(MiniGame game) const
{
    // A negative value becomes a very large index in this conversion, so the single upper test
    // rejects both ends.
    const auto index = static_cast<std::size_t>(game);
    if (index >= educations_.size() || !educations_[index] || education_ == nullptr)
        return false;
    return education_->Find(*educations_[index]) != nullptr;
}

namespace
{
// The buff's bonus: 5 % of a gain, rounded half away from zero, while the mini-game's buff is active.
CoinsBonus MiniGameBonus(std::shared_ptr<MiniGameBuff> buff, MiniGame game)
{
    // The buff is asked for each amount, so a change in the education counts from the next gain
    // on. Losses and zero earn no bonus.
    return [buff = std::move(buff), game](const Coins& amount)
    {
        if (RawCoins(amount) <= 0 || buff == nullptr || !buff->IsActive(game))
            return Coins(0);
        // A gain of 9 gives 0.45 and so no bonus, while 10 gives 1. The float constant widened to
        // double lies slightly above 0.05, so exact halves land just over the half.
        return Coins(
            TruncateToInt64(std::round(static_cast<double>(RawCoins(amount)) * static_cast<double>(0.05f))));
    };
}
} // namespace

// ---- Slot machine
// ---------------------------------------------------------------------------------------------

SlotsBalanceReporter::SlotsBalanceReporter(Report report, std::shared_ptr<IBalance> balance)
    : report_(std::move(report)), balance_(std::move(balance))
{
}

// Names the size range of a win, or nothing for losses and for amounts up to 100000. Both bounds
// are inclusive and the ranges touch without overlapping: 500000 is still "100k_500k", 500001 is
// "500k_2M". The names are literals, so the returned view stays valid.
std::optional<std::string_view> SlotsBalanceReporter::Cohort(long long amount)
{
    struct Bucket
    {
        std::string_view name;
        long long low;
        long long high;
    };
    static constexpr std::array<Bucket, 5> kBuckets{
        {{"100k_500k", 100001, 500000},
         {"500k_2M", 500001, 2000000},
         {"2M_10M", 2000001, 10000000},
         {"10M_100M", 10000001, 100000000},
         {"100M_INF", 100000001, std::numeric_limits<long long>::max()}}};
    for (const Bucket& bucket : kBuckets)
        if (amount >= bucket.low && amount <= bucket.high)
            return bucket.name;
    return std::nullopt;
}

Coins SlotsBalanceReporter::GetCoins() const
{
    return balance_->GetCoins();
}

// Credits the coins first and reports afterwards. The range is judged on the amount as it arrives,
// before the inner layers add a bonus: a win of 98000 is not reported, even if 5 % more would lift
// it over 100000.
void SlotsBalanceReporter::Add(Coins amount, bool notifyPayHandlers, bool handlerFlag)
{
    balance_->Add(amount, notifyPayHandlers, handlerFlag);
    if (const std::optional<std::string_view> cohort = Cohort(RawCoins(amount)); cohort && report_)
        report_(*cohort);
}

// Handlers are registered with the wrapped balance, not kept here, so they have to be removed
// through the same chain.
void SlotsBalanceReporter::AddHandler(IBalanceHandler* handler)
{
    balance_->AddHandler(handler);
}

void SlotsBalanceReporter::RemoveHandler(IBalanceHandler* handler)
{
    balance_->RemoveHandler(handler);
}

void SlotsBalanceReporter::AddPayHandler(IJackpotHandler* handler)
{
    balance_->AddPayHandler(handler);
}

void SlotsBalanceReporter::RemovePayHandler(IJackpotHandler* handler)
{
    balance_->RemovePayHandler(handler);
}

namespace
{
// The slot machine's coin account, innermost first: the balance, the buff, the statistics, the report.
std::shared_ptr<IBalance> SlotBalance(const SlotSceneContext::Parts& parts)
{
    // The wrappers use their inner balance without a test, so a missing one must yield null here
    // rather than a chain around nothing.
    if (parts.balance == nullptr)
        return nullptr;
    std::shared_ptr<IBalance> balance =
        std::make_shared<BuffedBalance>(parts.balance, MiniGameBonus(parts.buff, MiniGame::Slots));
    if (parts.achievements != nullptr)
        balance = std::make_shared<Achievements::MiniGamesStatisticsBalanceDecorator>(
            parts.achievements->GetStatistics(), parts.achievements->GetLibrary(), balance, MiniGame::Slots);
    // The outermost layer, so an Add enters here and travels inward through the statistics, when
    // there are any, and the buff to the balance.
    return std::make_shared<SlotsBalanceReporter>(parts.reportWin, balance);
}

OLSlots::GameContext::WinFormatter
SignedCoins(const std::shared_ptr<OLSlots::ApplicationContext>& application)
{
    // Returns an empty function, which callers test before using it.
    if (application == nullptr || !application->signedCoinsFormatter)
        return nullptr;
    return [signedCoins = application->signedCoinsFormatter](long long amount)
    { return signedCoins(Coins(amount)); };
}
} // namespace

// The base is initialized before the members, so SlotBalance still sees complete parts when the
// expenses are moved out. The application is copied, not moved, because a second argument and the
// body read it too.
SlotSceneContext::SlotSceneContext(std::shared_ptr<OLSlots::ApplicationContext> application, Parts parts,
                                   std::shared_ptr<MinigameState> record)
    : OLSlots::GameContext(parts.calendar, std::move(record), SlotBalance(parts), parts.reportJackpot,
                           application, SignedCoins(application)),
      expenses_(std::move(parts.expenses))
{
    // This is the wrapped account, not the plain balance from the parts, so the bet policies and
    // the jackpot work on the same chain.
    const std::shared_ptr<IBalance>& balance = GetBalance();
    betPolicy_ = std::make_shared<SlotBetPolicy>(balance, parts.income);
    winBetPolicy_ = std::make_shared<SlotWinBetPolicy>(balance, parts.income);
    if (const WinFormatter signedCoins = SignedCoins(application))
    {
        // Uses the same bonus rule as the coin account, so the text of a win and the coins
        // credited for it rest on one calculation.
        const auto formatter = std::make_shared<BuffedValueFormatter>(
            [signedCoins](const Coins& amount) { return signedCoins(RawCoins(amount)); },
            MiniGameBonus(parts.buff, MiniGame::Slots));
        winFormatter_ = [formatter](long long amount) { return formatter->Print(Coins(amount)); };
    }
    if (balance != nullptr && GetJackpotContext() != nullptr)
        jackpotBalance_ = std::make_unique<OLSlots::JackpotBalanceComponent>(balance, GetJackpotContext());
}

SlotSceneContext::~SlotSceneContext()
{
    // Goes first, while the balance and the jackpot context it was built on are still alive.
    jackpotBalance_.reset();
}

Coins SlotSceneContext::GetMonthlyExpenses() const
{
    if (expenses_ == nullptr)
        return Coins(0);
    // Only inventory and education costs count here; other expenses of the character are left out.
    return expenses_->GetInventoryExpenses() + expenses_->GetEducationExpenses();
}

void SlotSceneContext::ShowMaxBetNotice()
{
    if (const std::shared_ptr<OLSlots::ApplicationContext>& application = GetApplicationContext())
        application->ShowMaxBetNotice();
}

FindGirlSceneContext::FindGirlSceneContext(const std::shared_ptr<TextContext>& text, Parts parts,
                                           const std::shared_ptr<Achievements::Context>& achievements,
                                           std::shared_ptr<MiniGameBuff> buff,
                                           std::shared_ptr<MinigameState> state)
    : FindGirl::GameContext(std::move(state)), welfare_(std::move(parts.welfare)),
      findings_(std::move(parts.findings)), calendar_(std::move(parts.calendar))
{
    if (parts.balance != nullptr)
    {
        std::shared_ptr<IBalance> buffed = std::make_shared<BuffedBalance>(
            std::move(parts.balance), MiniGameBonus(std::move(buff), MiniGame::FindGirl));
        // The chain matches the slot machine's without the win report. Without achievements the
        // buffed balance is used directly.
        balance_ =
            achievements != nullptr
                ? std::make_shared<Achievements::MiniGamesStatisticsBalanceDecorator>(
                      achievements->GetStatistics(), achievements->GetLibrary(), buffed, MiniGame::FindGirl)
                : buffed;
    }
    // Needs findings_, which the initializer list has set. Copying the score now makes the record
    // correct even if no finding is added during this visit.
    KeepScore();
    QethGames::Text::Formatter<Coins> plain;
    if (text != nullptr)
        plain = text->ResolveCoinsFormatter();
    coins_ = MakeSignedCoinsFormatter(plain);
}

FindGirlSceneContext::~FindGirlSceneContext()
{
    KeepScore();
}

// Copies one way, from the findings to the record the mini-game page reads. With either side
// missing the old score stays.
void FindGirlSceneContext::KeepScore()
{
    if (GetState() != nullptr && findings_ != nullptr)
        GetState()->findGirlScore = findings_->Get();
}

// Applies a change of happiness, and makes a loss the character cannot cover cost the rest of the
// month. With happiness 5, a change of -3 is simply added. With happiness 2 the same change adds
// -1.83 instead, to arrive at 0.17, and the calendar then runs to the month's last day.
void FindGirlSceneContext::ChangeHappiness(int change)
{
    if (welfare_ == nullptr)
        return;
    const double happiness = welfare_->Get(Parameter::Type::Happiness).value;
    // A loss exactly equal to the happiness still counts as covered. Converting to double before
    // negating avoids overflow for the smallest int.
    if (change >= 0 || happiness >= -static_cast<double>(change))
    {
        welfare_->Add({Parameter::Type::Happiness, static_cast<double>(change)});
        return;
    }
    welfare_->Add({Parameter::Type::Happiness, 0.17 - happiness});
    if (calendar_ == nullptr)
        return;
    // At most a month of days: the loop stops at the month's last day.
    for (int day = 0; day < 31; ++day)
    {
        const Date& today = calendar_->GetCurrentDate();
        // The day index counts from 0: in a 30-day month, index 27 advances twice and stops at 29.
        // On the last day nothing advances.
        if (today.dayIndex >= Game::GetDaysInMonth(today) - 1)
            break;
        calendar_->NextDay();
    }
}

void FindGirlSceneContext::AddCoins(int amount)
{
    if (balance_ != nullptr)
        balance_->Add(Coins(amount), false, false);
}

void FindGirlSceneContext::AddFinding()
{
    if (findings_ == nullptr)
        return;
    findings_->Add(1);
    // Follows the Add, so the record already includes the new finding.
    KeepScore();
}

// ---- Mini-game page -------------------------------------------------------------------------------------

MiniGameInfoSceneContext::MiniGameInfoSceneContext(
    std::shared_ptr<MiniGameInfoScene::ApplicationContext> application, std::shared_ptr<Game::Context> game,
    std::shared_ptr<Achievements::Context> achievements, const std::shared_ptr<StoreContext>& store)
    : MiniGameInfoScene::GameContext(std::move(application)), achievements_(std::move(achievements)),
      game_(std::move(game), "MiniGameInfoScene", "game"), subscription_(MakeIncomeBuff(store))
{
}

MiniGameInfoScene::Statistics MiniGameInfoSceneContext::GetStatistics() const
{
    MiniGameInfoScene::Statistics statistics;
    // Categories are set before the early return, so even without achievements the page gets a
    // complete table with zero coins.
    for (std::size_t i = 0; i < statistics.size(); ++i)
        statistics[i].category = static_cast<MiniGameInfoScene::SummaryCategory>(i);
    const std::shared_ptr<Achievements::MiniGamesStatistics> kept =
        achievements_ != nullptr ? achievements_->GetStatistics() : nullptr;
    if (kept == nullptr)
        return statistics;
    for (const auto& [game, coins] : *kept)
    {
        const auto index = static_cast<std::size_t>(game);
        // Entries whose game lies outside the table are skipped, and games with no entry keep 0.
        if (index < statistics.size())
            statistics[index].value = coins;
    }
    return statistics;
}

MiniGameInfoScene::Info MiniGameInfoSceneContext::GetInfo() const
{
    // The subscription state is read at each call, so the flows reflect whether it is active at
    // that moment.
    return MiniGameInfoScene::Info{GetStatistics(), ListMonthlyFlows(*game_, subscription_.active.Get())};
}

} // namespace Velmora::FullVersion
