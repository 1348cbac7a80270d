/*
 * Turns changes in the game model into quest flags and tells the observers. Three listeners pass a
 * changed id, or just the fact of a garage change, to the On... methods, which weigh it against
 * each quest's target or goal, raise the flags and notify. The constructor runs similar tests once
 * against the current state, so a quest already met does not wait for an event. Flags are only
 * raised here, never cleared, so repeating an evaluation does no harm.
 */
#include "game/QuestDialog/QuestDispatcher.h"

#include "base/HandlerRegistration.h"
#include "game/Game/Context.h"
#include "game/Game/EducationQueries.h"
#include "game/Game/Garage.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/RequireModel.h"
#include "game/Settings/Library.h"

#include <functional>
#include <optional>

namespace Velmora::QuestDialog
{
namespace
{

// EvaluateWinQuest accepts the all-upgraded count only for this id, and OnQuestWinChange never
// lets a passed target achieve it.
constexpr std::string_view kGarageUpgradeAll = "Quest.GarageUpgradeAll";

// Empty both when the game has no job model and when no job is current; callers take empty as
// nothing to compare.
std::string CurrentJobId(const Game::Context& game)
{
    if (game.job == nullptr)
        return {};
    const Game::JobItem* job = Game::GetCurrentJob(*game.job);
    return job != nullptr ? job->id : std::string{};
}

} // namespace

// ---- Listeners ------------------------------------------------------------------------------------------

class QuestDispatcher::LogicListener : public Game::IInventoryHandler,
                                       public Game::IJobHandler,
                                       public Game::IEducationHandler
{
public:
    // This object is three handlers at once, so each cast picks the base that the registration
    // expects.
    LogicListener(QuestDispatcher& owner, const Game::Context& game)
        : owner_(owner), game_(game), education_(game.education, static_cast<Game::IEducationHandler*>(this)),
          jobs_(game.job, static_cast<Game::IJobHandler*>(this)),
          inventory_(game.inventory, static_cast<Game::IInventoryHandler*>(this))
    {
    }

    void OnChanged(const Game::IInventory& inventory, InventoryCategory category) override
    {
        // A category in which Find gives no item changes no quest.
        if (const Game::InventoryItem* item = inventory.Find(category))
            owner_.OnQuestChange(item->id);
    }
    void OnChanged(Game::IJob&) override
    {
        const std::string id = CurrentJobId(game_);
        if (!id.empty())
            owner_.OnQuestChange(id);
    }
    void OnCompleted(Game::IEducation&, const Game::EducationItem& item) override
    {
        owner_.OnQuestChange(item.id);
    }
    using Game::IEducationHandler::OnChanged;

private:
    QuestDispatcher& owner_;
    const Game::Context& game_;
    HandlerRegistration<Game::IEducation, Game::IEducationHandler> education_;
    HandlerRegistration<Game::IJob, Game::IJobHandler> jobs_;
    HandlerRegistration<Game::IInventory, Game::IInventoryHandler> inventory_;
};

class QuestDispatcher::GarageListener : public Game::IGarageItemHandler
{
public:
    GarageListener(QuestDispatcher& owner, const Game::Context& game)
        : owner_(owner), garage_(game.garage, this)
    {
    }
    void OnChanged(const Game::GarageItem&, int) override { owner_.OnGarageChange(); }

private:
    QuestDispatcher& owner_;
    HandlerRegistration<Game::Garage, Game::IGarageItemHandler> garage_;
};

// A garage change reaches this listener as well as GarageListener: that one only has the quests
// counted again, while the win quests also need the id of the changed item for Qualify.
class QuestDispatcher::WinListener : public Game::IGarageItemHandler, public Game::IJobHandler
{
public:
    WinListener(QuestDispatcher& owner, const Game::Context& game)
        : owner_(owner), game_(game), garage_(game.garage, static_cast<Game::IGarageItemHandler*>(this)),
          jobs_(game.job, static_cast<Game::IJobHandler*>(this))
    {
    }
    void OnChanged(const Game::GarageItem& item, int) override { owner_.OnQuestWinChange(item.id); }
    void OnChanged(Game::IJob&) override
    {
        const std::string id = CurrentJobId(game_);
        if (!id.empty())
            owner_.OnQuestWinChange(id);
    }

private:
    QuestDispatcher& owner_;
    const Game::Context& game_;
    HandlerRegistration<Game::Garage, Game::IGarageItemHandler> garage_;
    HandlerRegistration<Game::IJob, Game::IJobHandler> jobs_;
};

// ---- Dispatcher -----------------------------------------------------------------------------------------

QuestDispatcher::QuestDispatcher(std::shared_ptr<Game::Context> game,
                                 std::shared_ptr<Settings::Library> library, Availability availability,
                                 QuestList quests, QuestList garageQuests, QuestList winQuests)
    : quests_(std::move(quests)), garageQuests_(std::move(garageQuests)), winQuests_(std::move(winQuests)),
      library_(std::move(library)),
      game_(Game::RequireModel(std::move(game), "QuestDispatcher", "game model")),
      availability_(std::move(availability))
{
    // The listeners keep references to this object and to the game model, so they are made only
    // once every other member is set.
    logicListener_ = std::make_unique<LogicListener>(*this, *game_);
    garageListener_ = std::make_unique<GarageListener>(*this, *game_);
    winListener_ = std::make_unique<WinListener>(*this, *game_);
    EvaluateAll();
}

// Defined here because the unique_ptr members can delete the listeners only where those classes
// are complete.
QuestDispatcher::~QuestDispatcher() = default;

bool QuestDispatcher::IsAvailableNow(std::string_view target) const
{
    // Without an availability function, a regular quest becomes available only when Qualify finds
    // its target passed.
    if (!availability_)
        return false;
    try
    {
        return availability_(target).Get();
    }
    catch (const std::bad_function_call&)
    {
        // An empty value: nothing to meet.
        return false;
    }
}

bool QuestDispatcher::HasPassed(std::string_view id, std::string_view target) const
{
    // Passed is the plain negation of IsBefore: any id the library does not place before the
    // target counts, which is why Qualify compares the categories first.
    return !library_->IsBefore(id, target);
}

bool QuestDispatcher::CategoriesMatch(std::string_view a, std::string_view b) const
{
    const auto first = library_->GetCategory(a);
    const auto second = library_->GetCategory(b);
    // Two ids without a category match each other; one with and one without do not.
    return first.has_value() == second.has_value() && (!first || *first == *second);
}

std::string QuestDispatcher::GetCurrentItem(int category, std::string_view target) const
{
    // Item categories in this range have the same numbers as the inventory's own, so the number is
    // cast straight across.
    if (category >= 0 && category < kInventoryCategoryCount)
    {
        const Game::InventoryItem* item = game_->inventory->Find(static_cast<InventoryCategory>(category));
        return item != nullptr ? item->id : std::string{};
    }
    if (category == static_cast<int>(ItemCategory::Job))
        return CurrentJobId(*game_);
    if (category == static_cast<int>(ItemCategory::Education))
    {
        // Education has no single current item here: a completed target is returned as its own
        // answer, and the caller then compares the target with itself.
        if (Game::IsEducationCompleted(*game_->education, target))
            return std::string(target);
    }
    return {};
}

// An upgraded car also counts as owned: levels 0, 1 and 2 give 3 in all, 2 owned and 1 upgraded.
QuestDispatcher::GarageCounts QuestDispatcher::GetGarageCounts() const
{
    GarageCounts counts;
    for (const Game::GarageItem& item : game_->garage->GetItems())
    {
        ++counts.all;
        if (item.level >= 1)
            ++counts.owned;
        if (item.level >= 2)
            ++counts.upgraded;
    }
    return counts;
}

void QuestDispatcher::EvaluateQuest(IQuest& quest) const
{
    if (IsAvailableNow(quest.GetTarget()))
        quest.SetAvailable(true);
    const auto category = library_->GetCategory(quest.GetTarget());
    // A target the library has no category for can become available here, but not achieved.
    if (!category)
        return;
    const std::string current = GetCurrentItem(static_cast<int>(*category), quest.GetTarget());
    if (!current.empty() && HasPassed(current, quest.GetTarget()))
        quest.SetAchieved(true);
}

void QuestDispatcher::EvaluateGarageQuest(IQuest& quest, const GarageCounts& counts) const
{
    quest.SetAvailable(true);
    // A quest of another class gets the goal None, which neither test below accepts.
    const auto* garage = dynamic_cast<const QuestGarage*>(&quest);
    const GarageGoal goal = garage != nullptr ? garage->GetGoal() : GarageGoal::None;
    // Without this check an empty garage would meet AllOwned, as 0 owned equals 0 in all.
    if (counts.owned > 0)
    {
        if (goal == GarageGoal::OneOwned || (goal == GarageGoal::AllOwned && counts.owned == counts.all))
            quest.SetAchieved(true);
    }
    if (counts.upgraded > 0 && goal == GarageGoal::OneUpgraded)
        quest.SetAchieved(true);
}

void QuestDispatcher::EvaluateWinQuest(IQuest& quest, const GarageCounts& counts) const
{
    quest.SetAvailable(true);
    const auto* win = dynamic_cast<const QuestWin*>(&quest);
    const WinGoal goal = win != nullptr ? win->GetGoal() : WinGoal::None;
    // Every car must be at level 2 or higher: 3 upgraded of 3 is enough, 2 of 3 is not.
    if (counts.upgraded > 0 && goal == WinGoal::AllUpgraded && counts.upgraded == counts.all &&
        quest.GetId() == kGarageUpgradeAll)
        quest.SetAchieved(true);
    if (IsAvailableNow(quest.GetTarget()))
        quest.SetAvailable(true);
    if (const auto category = library_->GetCategory(quest.GetTarget()))
    {
        const std::string current = GetCurrentItem(static_cast<int>(*category), quest.GetTarget());
        // Passing a target achieves a win quest in this evaluation only when that target is the
        // last job.
        if (!current.empty() && HasPassed(current, quest.GetTarget()) &&
            quest.GetTarget() == Game::IJob::LastJob)
            quest.SetAchieved(true);
    }
}

void QuestDispatcher::EvaluateAll()
{
    const GarageCounts counts = GetGarageCounts();
    for (const QuestList* list : {&quests_, &garageQuests_, &winQuests_})
    {
        for (const std::shared_ptr<IQuest>& quest : *list)
        {
            // The quest's kind, not the list it sits in, picks the test, so a win quest kept among
            // the garage quests is still judged as one.
            switch (quest->GetKind())
            {
            case QuestKind::Regular:
                EvaluateQuest(*quest);
                break;
            case QuestKind::Garage:
                EvaluateGarageQuest(*quest, counts);
                break;
            case QuestKind::Win:
                EvaluateWinQuest(*quest, counts);
                break;
            default:
                break;
            }
        }
    }
}

// Take three items of one category with the second as target. A change to the third gives true. A
// change to the first gives false if the target is available now, and otherwise nothing, with the
// flags left alone.
std::optional<bool> QuestDispatcher::Qualify(IQuest& quest, std::string_view id) const
{
    if (!CategoriesMatch(quest.GetTarget(), id))
        return std::nullopt;
    const bool passed = HasPassed(id, quest.GetTarget());
    if (!passed && !IsAvailableNow(quest.GetTarget()))
        return std::nullopt;
    // A passed target makes the quest available even when its availability condition does not
    // hold.
    quest.SetAvailable(true);
    return passed;
}

void QuestDispatcher::OnQuestChange(std::string_view id)
{
    for (const std::shared_ptr<IQuest>& quest : quests_)
    {
        const std::optional<bool> passed = Qualify(*quest, id);
        if (!passed)
            continue;
        if (*passed)
            quest->SetAchieved(true);
        // Observers are called even when no flag has moved, for instance for a quest that was
        // already available and is still not passed.
        handlers_.Notify([&quest](IQuestHandler* handler) { handler->OnQuestChange(quest); });
    }
}

void QuestDispatcher::OnGarageChange()
{
    const GarageCounts counts = GetGarageCounts();
    for (const std::shared_ptr<IQuest>& quest : garageQuests_)
    {
        // Win quests in this list are left to OnQuestWinChange, which is given the changed id.
        if (quest->GetKind() == QuestKind::Garage)
            EvaluateGarageQuest(*quest, counts);
    }
    // One call covers the whole list and comes after the loop, so observers find all the garage
    // flags up to date.
    handlers_.Notify([](IQuestHandler* handler) { handler->OnGarageChange(); });
}

void QuestDispatcher::OnQuestWinChange(std::string_view id)
{
    const GarageCounts counts = GetGarageCounts();
    for (const std::shared_ptr<IQuest>& quest : winQuests_)
    {
        const std::optional<bool> passed = Qualify(*quest, id);
        if (!passed)
            continue;
        const auto* win = dynamic_cast<const QuestWin*>(quest.get());
        // The all-upgraded goal is judged by the counts, whether or not the target was passed.
        // Short of the full count, the quest falls to the next test, which leaves out
        // kGarageUpgradeAll.
        if (win != nullptr && win->GetGoal() == WinGoal::AllUpgraded && counts.upgraded == counts.all)
            quest->SetAchieved(true);
        else if (*passed && quest->GetId() != kGarageUpgradeAll)
            quest->SetAchieved(true);
        handlers_.Notify([&quest](IQuestHandler* handler) { handler->OnQuestWinChange(quest); });
    }
    for (const std::shared_ptr<IQuest>& quest : garageQuests_)
    {
        // Win quests kept among the garage quests do not go through Qualify: each is made
        // available and announced at every event.
        if (quest->GetKind() != QuestKind::Win)
            continue;
        quest->SetAvailable(true);
        if (HasPassed(id, quest->GetTarget()) && quest->GetId() != kGarageUpgradeAll)
            quest->SetAchieved(true);
        handlers_.Notify([&quest](IQuestHandler* handler) { handler->OnQuestWinChange(quest); });
    }
}

void QuestDispatcher::OnQuestConsumed(std::string_view id)
{
    for (const QuestList* list : {&quests_, &garageQuests_, &winQuests_})
    {
        for (const std::shared_ptr<IQuest>& quest : *list)
        {
            // The lists are searched in the order regular, garage, win, and only the first quest
            // with the id is announced. Its consumed flag is not set here.
            if (quest->GetId() != id)
                continue;
            handlers_.Notify([&quest](IQuestHandler* handler) { handler->OnQuestConsumed(*quest); });
            return;
        }
    }
}

} // namespace Velmora::QuestDialog
