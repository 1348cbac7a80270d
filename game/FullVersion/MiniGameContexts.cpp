/*
 * Connects the mini-games to the play-through's balance, welfare, calendar, findings and
 * achievements. Coins won in the clicker and the card game pass through a statistics decorator
 * when achievements are given, and the mini-game page reads those same statistics. The card game's
 * score travels from the findings into the shared mini-game state, where the page and the save
 * pick it up.
 */
#include "game/FullVersion/MiniGameContexts.h"

#include <limits>
#include <utility>

#include <cmath>

#include "game/Achievements/Achievements.h"
#include "game/FullVersion/BuffedBalance.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Game/Calendar.h"
#include "game/Game/Findings.h"
#include "game/Game/IEducation.h"
#include "game/Game/IWelfare.h"
#include "game/MiniGameInfoScene/ApplicationContext.h"
#include "game/RurirodeScene/GameManager.h"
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
    // Without achievements the base keeps the plain balance it was given above.
    if (achievements == nullptr || balance == nullptr)
        return;
    decorator_ = std::make_shared<Achievements::MiniGamesStatisticsBalanceDecorator>(
        achievements->GetStatistics(), achievements->GetLibrary(), balance, MiniGame::Rurirode);
    SetBalance(decorator_);
}

RurirodeSceneContext::~RurirodeSceneContext()
{
    // Released first, so that a save can no longer reach the banker while the rest of the context
    // is being taken down.
    bankerRegistration_.Release();
    decorator_.reset();
}

// ---- Card game ------------------------------------------------------------------------------------------

MiniGameBuff::MiniGameBuff(std::shared_ptr<Game::IEducation> education) : education_(std::move(education))
{
    educations_[static_cast<std::size_t>(MiniGame::Slots)] = "PremiumEducation1";
}

bool MiniGameBuff::IsActive(MiniGame game) const
{
    const auto index = static_cast<std::size_t>(game);
    // A game beyond the array, a game with no education set and a missing education model all
    // count as no buff.
    if (index >= educations_.size() || !educations_[index] || education_ == nullptr)
        return false;
    return education_->Find(*educations_[index]) != nullptr;
}

namespace
{
// The buff's bonus: 5 % of a gain, rounded half away from zero, while the card game's buff is active.
CoinsBonus CardGameBonus(std::shared_ptr<MiniGameBuff> buff)
{
    return [buff = std::move(buff)](const Coins& amount)
    {
        // Losses and zero amounts get no bonus, so a loss is not made larger.
        if (RawCoins(amount) <= 0 || buff == nullptr || !buff->IsActive(MiniGame::FindGirl))
            return Coins(0);
        // A gain of 250 gives 12.5 and so a bonus of 13; a gain of 9 gives 0.45 and so none.
        return Coins(
            TruncateToInt64(std::round(static_cast<double>(RawCoins(amount)) * static_cast<double>(0.05f))));
    };
}
} // namespace

FindGirlSceneContext::FindGirlSceneContext(const std::shared_ptr<TextContext>& text, Parts parts,
                                           const std::shared_ptr<Achievements::Context>& achievements,
                                           std::shared_ptr<MiniGameBuff> buff,
                                           std::shared_ptr<MinigameState> state)
    : FindGirl::GameContext(std::move(state)), welfare_(std::move(parts.welfare)),
      findings_(std::move(parts.findings)), calendar_(std::move(parts.calendar))
{
    if (parts.balance != nullptr)
    {
        // The layers nest from the inside out: the real balance, the bonus around it, then the
        // statistics when achievements are given. AddCoins talks to the outermost one. With no
        // balance, balance_ stays null and AddCoins does nothing.
        std::shared_ptr<IBalance> buffed =
            std::make_shared<BuffedBalance>(std::move(parts.balance), CardGameBonus(std::move(buff)));
        balance_ =
            achievements != nullptr
                ? std::make_shared<Achievements::MiniGamesStatisticsBalanceDecorator>(
                      achievements->GetStatistics(), achievements->GetLibrary(), buffed, MiniGame::FindGirl)
                : buffed;
    }
    // MinigameState::Load does not read the score, so it is copied from the findings at once;
    // otherwise a save before the first new finding would write 0.
    KeepScore();
    QethGames::Text::Formatter<Coins> plain;
    if (text != nullptr)
        plain = text->ResolveCoinsFormatter();
    coins_ = MakeSignedCoinsFormatter(plain);
}

FindGirlSceneContext::~FindGirlSceneContext()
{
    // A last copy, which also catches findings that changed by a way other than AddFinding.
    KeepScore();
}

void FindGirlSceneContext::KeepScore()
{
    if (GetState() != nullptr && findings_ != nullptr)
        GetState()->findGirlScore = findings_->Get();
}

void FindGirlSceneContext::ChangeHappiness(int change)
{
    if (welfare_ == nullptr)
        return;
    const double happiness = welfare_->Get(Parameter::Type::Happiness).value;
    // A gain, or a loss the current happiness can cover, is applied whole: at 10, a change of -4
    // or even -10 goes through. The change is negated as a double, so the lowest int cannot
    // overflow.
    if (change >= 0 || happiness >= -static_cast<double>(change))
    {
        welfare_->Add({Parameter::Type::Happiness, static_cast<double>(change)});
        return;
    }
    // A loss too big to cover is cut to end at 0.17, and the rest of the month is passed as well.
    // At 3 with a change of -5, the amount added is -2.83.
    welfare_->Add({Parameter::Type::Happiness, 0.17 - happiness});
    if (calendar_ == nullptr)
        return;
    // At most a month of days: the loop stops at the month's last day.
    for (int day = 0; day < 31; ++day)
    {
        const Date& today = calendar_->GetCurrentDate();
        // Day indexes start at 0, so a month of 30 days ends at index 29: from index 27 the
        // calendar moves on twice. The date is fetched anew on each pass because NextDay changes
        // it.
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
    KeepScore();
}

// ---- Mini-game page -------------------------------------------------------------------------------------

MiniGameInfoSceneContext::MiniGameInfoSceneContext(
    std::shared_ptr<MiniGameInfoScene::ApplicationContext> application,
    std::shared_ptr<Achievements::Context> achievements, std::shared_ptr<MinigameState> state)
    : MiniGameInfoScene::GameContext(std::move(application)), achievements_(std::move(achievements)),
      state_(std::move(state))
{
}

MiniGameInfoScene::Statistics MiniGameInfoSceneContext::GetStatistics() const
{
    MiniGameInfoScene::Statistics statistics;
    // Each row gets its category before any early return, so the page has a full set of rows even
    // without statistics.
    for (std::size_t i = 0; i < statistics.size(); ++i)
        statistics[i].category = static_cast<MiniGameInfoScene::SummaryCategory>(i);
    const std::shared_ptr<Achievements::MiniGamesStatistics> kept =
        achievements_ != nullptr ? achievements_->GetStatistics() : nullptr;
    if (kept == nullptr)
        return statistics;
    for (const auto& [game, coins] : *kept)
    {
        // The game's number is used directly as the row index, so MiniGame and SummaryCategory
        // must keep the same numbering. A game numbered past the last row is left out.
        const auto index = static_cast<std::size_t>(game);
        if (index < statistics.size())
            statistics[index].value = coins;
    }
    return statistics;
}

// The number of findings, wrapped as Coins for the page. It is as fresh as the last KeepScore, and
// 0 without a state.
Coins MiniGameInfoSceneContext::GetScore() const
{
    return Coins(state_ != nullptr ? state_->findGirlScore : 0);
}

} // namespace Velmora::FullVersion
