/*
 * Turns notices from one game's objects into analytics reports. Most reporters keep a private
 * handler that registers with the source and refers back to its owner for the reporter and the
 * character; the daily challenge, transport and character property listeners implement the handler
 * interface themselves. When a notice arrives, the callback filters it, takes a fresh character
 * snapshot if the report carries one, and passes the result to a Statistics interface.
 * AmplitudePropsReporter differs: it sends nothing and writes the values into a shared properties
 * object. Registrations last as long as the object holding them, so destroying a reporter ends its
 * listening.
 */
#include "game/Statistics/StatisticsGameListeners.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "game/Game/EducationQueries.h"
#include "game/Quantities/ItemCategory.h"
#include "game/Tutorial/MainTutorialStage.h"

namespace Velmora::FullVersion
{

// Keeps the sources themselves rather than their values, so a snapshot taken later shows the
// character as it is then. Null sources are accepted; GetSnapshot checks each one.
StatisticsCharacterInfo::StatisticsCharacterInfo(int gameNumber, std::shared_ptr<Game::LifeTime> lifeTime,
                                                 std::shared_ptr<IBalance> balance,
                                                 std::shared_ptr<Game::IJob> job)
    : gameNumber_(gameNumber), lifeTime_(std::move(lifeTime)), balance_(std::move(balance)),
      job_(std::move(job))
{
}

Statistics::CharacterSnapshot StatisticsCharacterInfo::GetSnapshot() const
{
    Statistics::CharacterSnapshot snapshot;
    snapshot.characterNumber = gameNumber_;
    // Age and balance fall back to 0 when their source is absent, so a snapshot can be taken in
    // any state.
    snapshot.age = lifeTime_ ? lifeTime_->GetAge() : 0;
    // With no job source or no current job the id keeps its default from CharacterSnapshot.
    if (job_)
        if (const Game::JobItem* current = Game::GetCurrentJob(*job_))
            snapshot.job = current->id;
    snapshot.balance = balance_ ? RawCoins(balance_->GetCoins()) : 0;
    return snapshot;
}

// ---- Game events ----------------------------------------------------------------------------------------

class GameReporter::Handler final : public Game::ILifeHandler,
                                    public Game::IJobHandler,
                                    public Game::IInventoryHandler,
                                    public Game::IEducationHandler,
                                    public Game::IInvestitionHandler,
                                    public Game::IBusinessHandler,
                                    public Game::IGarageItemHandler
{
public:
    // Each registration is given this same object under a different interface, which lets one
    // handler serve seven sources.
    Handler(GameReporter& owner, const Sources& sources)
        : owner_(owner), inventory_(sources.inventory, this), education_(sources.education, this),
          job_(sources.job, this), lifeTime_(sources.lifeTime, this), investments_(sources.investments, this),
          garage_(sources.garage, this), business_(sources.businessManager, this)
    {
    }

    // The education's own change and completion keep their defaults.
    using Game::IEducationHandler::OnChanged;
    using Game::IEducationHandler::OnCompleted;

    void OnAgeChanged(const Game::LifeTime&) override { Reporter().ReportNewAge(Snapshot()); }
    void OnChanged(Game::IJob& job) override
    {
        // Any change notice that finds a current job is sent as a new job; a change that leaves
        // none sends nothing.
        if (Game::GetCurrentJob(job) != nullptr)
            Reporter().ReportNewJob(Snapshot());
    }
    void OnChanged(const Game::IInventory& inventory, InventoryCategory category) override
    {
        // An emptied category finds no item and is not reported. The cast carries the category
        // over by its number, so InventoryCategory and ItemCategory must keep matching values;
        // renumbering one would file items under the wrong category.
        if (const Game::InventoryItem* item = inventory.Find(category))
            Reporter().ReportItemBought(Snapshot(), item->id, static_cast<ItemCategory>(category));
    }
    void OnStarted(Game::IEducation&, const Game::EducationItem& item) override
    {
        // Only a start from zero progress counts as acquiring the education. Starting one that
        // already has progress is not reported as bought again.
        if (Game::GetEducationProgress(item) == 0)
            Reporter().ReportItemBought(Snapshot(), item.id, ItemCategory::Education);
    }
    void OnInvestitionAdded(const Game::InvestitionItem& item) override
    {
        // Carries the investment's id and premium but no character snapshot, as do the business,
        // garage and deposit reports.
        Reporter().ReportInvest(item.id, item.premium);
    }
    void OnBusinessActivated(Game::IBusinessManager&, int index) override
    {
        Reporter().ReportBusiness(Number(index));
    }
    void OnManagerActivated(Game::IBusinessManager&, int index) override
    {
        Reporter().ReportBusinessManager(Number(index), true);
    }
    void OnChanged(const Game::GarageItem& item, int kind) override
    {
        // The last argument is true for a sale only; every other kind of garage change is sent
        // with false.
        Reporter().ReportCollectionItem(Game::GetGarageVariantId(item), item.level,
                                        kind == Game::IGarageItemHandler::kSale);
    }
    void OnCompleted() override { Reporter().ReportCollectionComplete(); }

private:
    // Indexes are reported counting from one: index 0 becomes 1 and index 4 becomes 5. The largest
    // int is returned unchanged, because adding one to it would overflow, which is undefined for
    // signed numbers.
    static int Number(int index) { return index < std::numeric_limits<int>::max() ? index + 1 : index; }
    // Dereferenced without a check: GameReporter makes its handlers only when reporter_ is set.
    // Keep that condition if the construction changes.
    Statistics::IGameReporter& Reporter() const { return *owner_.reporter_; }
    Statistics::CharacterSnapshot Snapshot() const
    {
        // Without a character the event is still reported, with a default snapshot.
        return owner_.character_ ? owner_.character_->GetSnapshot() : Statistics::CharacterSnapshot{};
    }

    GameReporter& owner_;
    // Left in the reverse order.
    HandlerRegistration<Game::IInventory, Game::IInventoryHandler> inventory_;
    HandlerRegistration<Game::IEducation, Game::IEducationHandler> education_;
    HandlerRegistration<Game::IJob, Game::IJobHandler> job_;
    HandlerRegistration<Game::LifeTime, Game::ILifeHandler> lifeTime_;
    HandlerRegistration<Game::Investition, Game::IInvestitionHandler> investments_;
    HandlerRegistration<Game::Garage, Game::IGarageItemHandler> garage_;
    HandlerRegistration<Game::IBusinessManager, Game::IBusinessHandler> business_;
};

// Made only over deposits.
class GameReporter::DepositHandler final : public DepositScene::IDepositHandler
{
public:
    // deposits_ copies the pointer before registration_ moves from it. That order comes from the
    // member declarations below, not from this list, so swapping the two members could leave
    // deposits_ empty.
    DepositHandler(GameReporter& owner, std::shared_ptr<DepositScene::Context> deposits)
        : owner_(owner), deposits_(deposits), registration_(std::move(deposits), this)
    {
    }

    void OnDepositActivated(int index) override
    {
        // An index with no deposit behind it yields no amounts, and the notice is dropped.
        if (const auto amounts = Amounts(index))
            owner_.reporter_->ReportDepositPut(DepositScene::GetTermDays(index), amounts->first,
                                               amounts->second);
    }
    void OnDepositConsumed(int index) override
    {
        // The amounts are looked up again at this point, so the deposit must still be present in
        // the context when it announces being taken out.
        if (const auto amounts = Amounts(index))
            owner_.reporter_->ReportDepositTake(DepositScene::GetTermDays(index), amounts->first,
                                                amounts->second);
    }
    // Coin changes carry no deposit event, so they are ignored here.
    void OnCoinsChanged() override {}

private:
    // The coins put in and the whole coins they pay back.
    std::optional<std::pair<double, double>> Amounts(int index) const
    {
        const std::shared_ptr<const DepositScene::Deposit> deposit = deposits_->GetDeposit(index);
        if (!deposit)
            return std::nullopt;
        const double put = static_cast<double>(RawCoins(deposit->amount));
        // The payout is cut to whole coins, not rounded: 333 coins at a multiplier of 1.1 give
        // 366.3, reported as 366.
        const double take = std::trunc(put * deposit->multiplier);
        // If the product is infinite or not a number, the amount put in is reported as the payout,
        // so the analytics get a finite figure.
        return std::pair{put, std::isfinite(take) ? take : put};
    }

    GameReporter& owner_;
    // Kept beside the registration because the notices bring only an index, and Amounts needs the
    // context to find the deposit.
    std::shared_ptr<DepositScene::Context> deposits_;
    HandlerRegistration<DepositScene::Context, DepositScene::IDepositHandler> registration_;
};

GameReporter::GameReporter(std::shared_ptr<StatisticsCharacterInfo> character,
                           std::shared_ptr<Statistics::IGameReporter> reporter, const Sources& sources)
    : character_(std::move(character)), reporter_(std::move(reporter))
{
    // With no reporter neither handler is made, so the game's sources are not listened to at all.
    if (!reporter_)
        return;
    // Built in the body, once character_ and reporter_ are set. Both are declared after handler_,
    // so an initializer for it would run before theirs.
    handler_ = std::make_unique<Handler>(*this, sources);
    // A play-through without the bank reports no deposits.
    if (sources.deposits != nullptr)
        depositHandler_ = std::make_unique<DepositHandler>(*this, sources.deposits);
}

// Handler and DepositHandler are complete only in this source file, so the destructor has to be
// defined here; the other reporters with a private handler do the same.
GameReporter::~GameReporter() = default;

// ---- The end of the life --------------------------------------------------------------------------------

class GameOverReporter::Handler final : public Game::ILoopHandler
{
public:
    Handler(GameOverReporter& owner, std::shared_ptr<Game::Loop> loop)
        : owner_(owner), registration_(std::move(loop), this, 0)
    {
    }

    void OnFinished() override
    {
        // Missing welfare reads as 100 for every parameter, so the reason then comes out as Age.
        const auto value = [this](Parameter::Type type)
        { return owner_.welfare_ ? owner_.welfare_->Get(type).value : 100.0; };
        // The order settles ties: health 0 with happiness 0 gives Health, health 35 with happiness
        // 0 gives Happiness, and 35 with 60 gives Age. Age is thus the answer for every end that
        // neither parameter explains.
        const Statistics::GameOverReason reason =
            value(Parameter::Type::Health) <= 0.0      ? Statistics::GameOverReason::Health
            : value(Parameter::Type::Happiness) <= 0.0 ? Statistics::GameOverReason::Happiness
                                                       : Statistics::GameOverReason::Age;
        owner_.reporter_->ReportGameOver(
            owner_.character_ ? owner_.character_->GetSnapshot() : Statistics::CharacterSnapshot{}, reason);
    }

private:
    GameOverReporter& owner_;
    HandlerRegistration<Game::Loop, Game::ILoopHandler> registration_;
};

GameOverReporter::GameOverReporter(std::shared_ptr<StatisticsCharacterInfo> character,
                                   std::shared_ptr<Statistics::IGameReporter> reporter,
                                   std::shared_ptr<Game::LifeTime> lifeTime,
                                   std::shared_ptr<Game::IWelfare> welfare, std::shared_ptr<Game::Loop> loop)
    : character_(std::move(character)), reporter_(std::move(reporter)), lifeTime_(std::move(lifeTime)),
      welfare_(std::move(welfare))
{
    // The handler calls reporter_ without a check, so it may exist only when there is one.
    if (reporter_)
        handler_ = std::make_unique<Handler>(*this, std::move(loop));
}

GameOverReporter::~GameOverReporter() = default;

// ---- The main tutorial ----------------------------------------------------------------------------------

class TutorialReporter::Handler final : public TutorialV3::IStageHandler
{
public:
    Handler(TutorialReporter& owner, std::shared_ptr<TutorialV3::Progress> progress)
        : owner_(owner), registration_(std::move(progress), this, 0)
    {
    }

    void OnStageFinished(TutorialV3::Stage stage) override
    {
        // A finished stage is sent only if the tutorial is no longer active by then, which singles
        // out the stage that ended it. This relies on the tutorial updating its state before it
        // gives the notice.
        if (!owner_.tutorial_->IsActive())
            owner_.reporter_->ReportTutorialStep(TutorialV3::ToString(stage), true);
    }
    void OnStatisticTag(const std::string& tag) override
    {
        // Tags are sent at any time, and the activity flag alone decides whether one is marked as
        // the last step.
        owner_.reporter_->ReportTutorialStep(tag, !owner_.tutorial_->IsActive());
    }

private:
    TutorialReporter& owner_;
    HandlerRegistration<TutorialV3::Progress, TutorialV3::IStageHandler> registration_;
};

TutorialReporter::TutorialReporter(std::shared_ptr<TutorialV3::ITutorialContext> tutorial,
                                   std::shared_ptr<Statistics::IGameReporter> reporter)
    : tutorial_(std::move(tutorial)), reporter_(std::move(reporter))
{
    // The progress to listen to comes from the tutorial, and the handler uses both pointers
    // unchecked, so both are required here.
    if (tutorial_ && reporter_)
        handler_ = std::make_unique<Handler>(*this, tutorial_->GetProgress());
}

TutorialReporter::~TutorialReporter() = default;

// ---- Features, balance and properties -------------------------------------------------------------------

StatisticDailyChallengeReporter::StatisticDailyChallengeReporter(
    std::shared_ptr<DailyChallenge::TimedChallenge> challenge,
    std::shared_ptr<Statistics::IDailyChallengeReporter> reporter)
    : reporter_(std::move(reporter)), registration_(std::move(challenge), this, 0)
{
}

// The single exit for all four steps, so the check for a missing reporter is made in one place.
void StatisticDailyChallengeReporter::Report(Statistics::DailyChallengeStep step) const
{
    if (reporter_)
        reporter_->ReportStep(step);
}

void StatisticDailyChallengeReporter::OnButtonPressed(bool)
{
    // The flag that comes with the press is ignored: either value gives the same step.
    Report(Statistics::DailyChallengeStep::Pressed);
}

void StatisticDailyChallengeReporter::OnChallengeStarted(int)
{
    Report(Statistics::DailyChallengeStep::Accepted);
}

void StatisticDailyChallengeReporter::OnRewardMade(int)
{
    // The Compete step is tied to the reward being made; its number is not passed on.
    Report(Statistics::DailyChallengeStep::Compete);
}

void StatisticDailyChallengeReporter::OnSuperchallengeReward()
{
    Report(Statistics::DailyChallengeStep::Superbonus);
}

class StatisticsDailyBonusReporter::Impl final : public DailyBonus::IBonusHandler
{
public:
    // The bonus is moved straight into the registration, since the callback receives it again as
    // an argument.
    Impl(std::shared_ptr<Statistics::IReporter> reporter, std::shared_ptr<DailyBonus::Bonus> bonus)
        : reporter_(std::move(reporter)), registration_(std::move(bonus), this, 0)
    {
    }

    void OnActivated(const DailyBonus::Bonus& bonus, const DailyBonus::Reward&) override
    {
        // The day is read from the bonus when the notice arrives, so it is whatever the counter
        // holds at that moment. The reward itself is not reported.
        if (reporter_)
            reporter_->ReportDailyBonus(bonus.GetDayCounter());
    }

private:
    std::shared_ptr<Statistics::IReporter> reporter_;
    // Declared last, so listening begins after reporter_ is set and ends before it is released.
    HandlerRegistration<DailyBonus::Bonus, DailyBonus::IBonusHandler> registration_;
};

StatisticsDailyBonusReporter::StatisticsDailyBonusReporter(std::shared_ptr<Statistics::IReporter> reporter,
                                                           std::shared_ptr<DailyBonus::Bonus> bonus)
    : impl_(std::make_unique<Impl>(std::move(reporter), std::move(bonus)))
{
}

StatisticsDailyBonusReporter::~StatisticsDailyBonusReporter() = default;

// registration_ is declared after the other members, so the character and the reporter are in
// place before the first removal can arrive, and on destruction the listening stops first.
StatisticTransportSellReporter::StatisticTransportSellReporter(
    std::shared_ptr<StatisticsCharacterInfo> character,
    std::shared_ptr<Statistics::ITransportSellReporter> reporter, std::shared_ptr<Game::ITransport> transport)
    : character_(std::move(character)), reporter_(std::move(reporter)),
      registration_(std::move(transport), this)
{
}

void StatisticTransportSellReporter::OnRemoved(std::string id)
{
    // The snapshot is taken during the notice, so its balance already includes a refund only if
    // the coins were credited before it.
    if (reporter_)
        reporter_->ReportTransportSell(
            character_ ? character_->GetSnapshot() : Statistics::CharacterSnapshot{}, id);
}

class StatisticsBalanceReporter::Handler final : public IBalanceHandler
{
public:
    Handler(StatisticsBalanceReporter& owner, std::shared_ptr<IBalance> balance)
        : owner_(owner), registration_(std::move(balance), this)
    {
    }

    void OnBalanceChanged(IBalance& balance, bool) override
    {
        // The check is made on each notice because this handler, unlike the one in GameReporter,
        // is built even without a reporter. The new total is sent, not the difference.
        if (owner_.reporter_)
            owner_.reporter_->ReportBalance(static_cast<double>(RawCoins(balance.GetCoins())));
    }

private:
    StatisticsBalanceReporter& owner_;
    HandlerRegistration<IBalance, IBalanceHandler> registration_;
};

StatisticsBalanceReporter::StatisticsBalanceReporter(std::shared_ptr<Statistics::IBalanceReporter> reporter,
                                                     std::shared_ptr<IBalance> balance)
    : reporter_(std::move(reporter))
{
    // Made after reporter_ is set, as the handler reads it through its owner.
    handler_ = std::make_unique<Handler>(*this, std::move(balance));
}

StatisticsBalanceReporter::~StatisticsBalanceReporter() = default;

// The sources are copied into the registrations, not moved, because the body still needs them for
// the first fill.
AmplitudePropsReporter::AmplitudePropsReporter(std::shared_ptr<Statistics::AmplitudePropsInfo> info,
                                               std::shared_ptr<Game::LifeTime> lifeTime,
                                               std::shared_ptr<Game::IJob> job,
                                               std::shared_ptr<IBalance> balance)
    : info_(std::move(info)), job_(job, this), lifeTime_(lifeTime, this), balance_(balance, this)
{
    // The registrations already exist at this point even without a properties object, which is why
    // each callback tests info_ again.
    if (!info_)
        return;
    // The callbacks are called by hand once to fill in the starting values; otherwise the
    // properties would stay at their old contents until the first change. A missing source leaves
    // its property untouched.
    if (lifeTime)
        OnAgeChanged(*lifeTime);
    if (job)
        OnChanged(*job);
    // The flag has no effect, as OnBalanceChanged does not read it.
    if (balance)
        OnBalanceChanged(*balance, false);
}

void AmplitudePropsReporter::OnAgeChanged(const Game::LifeTime& lifeTime)
{
    if (info_)
        info_->age = lifeTime.GetAge();
}

void AmplitudePropsReporter::OnChanged(Game::IJob& job)
{
    if (!info_)
        return;
    const Game::JobItem* current = Game::GetCurrentJob(job);
    // The id is cleared explicitly when there is no job. The properties object outlives single
    // changes, so skipping this would keep showing the job just left; GetSnapshot needs no such
    // step because it starts from a new object.
    info_->job = current != nullptr ? current->id : std::string();
}

void AmplitudePropsReporter::OnBalanceChanged(IBalance& balance, bool)
{
    // Overwrites the stored total, so several changes in a row leave only the latest one.
    if (info_)
        info_->balance = static_cast<double>(RawCoins(balance.GetCoins()));
}

} // namespace Velmora::FullVersion
