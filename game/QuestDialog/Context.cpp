#include "game/QuestDialog/Context.h"

#include "engine/base/Log.h"
#include "framework/Text/Format.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/RequireModel.h"
#include "game/Game/Settings.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velmora::QuestDialog
{
namespace
{

constexpr kiln::Logger logger{"QUESTS"};

// The localized pattern of the key, or the key itself when the text is missing.
QethGames::Text::Format::Parsed ParsePattern(const Text::Localization& localization, std::string_view key)
{
    return QethGames::Text::Format::Parsed(localization.Find(key).value_or(key));
}

int TruncateToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value),
                                       static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

bool ConsumedInRecord(State& state, std::string_view id)
{
    return state.completed.try_emplace(std::string(id), false).first->second;
}

QethGames::Utils::Value<bool> MakeAvailability(const Settings::Library& library, const Game::Settings& model,
                                               const Game::PredicateFactory& predicates, std::string_view id)
{
    const auto category = library.GetCategory(id);
    if (!category)
        return QethGames::Utils::Value<bool>(false);
    return model.CreateRequirements(id, *category, predicates);
}

} // namespace

// ---- Change value ---------------------------------------------------------------------------------------

QuestChangeValue::QuestChangeValue(std::shared_ptr<QuestDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher))
{
    if (dispatcher_ != nullptr)
        dispatcher_->AddHandler(this, 0);
}

QuestChangeValue::~QuestChangeValue()
{
    if (dispatcher_ != nullptr)
        dispatcher_->RemoveHandler(this);
}

void QuestChangeValue::Set(std::string value)
{
    value_ = std::move(value);
    Notify();
}

CooldownParts SplitCooldown(double seconds)
{
    CooldownParts parts;
    const int whole = TruncateToInt(seconds);
    parts.hours = whole / 3600;
    parts.minutes = (whole - parts.hours * 3600) / 60;
    parts.seconds = whole % 60;
    return parts;
}

// ---- Context --------------------------------------------------------------------------------------------

Context::Context(std::shared_ptr<SettingsContext> settings, std::shared_ptr<TextContext> text,
                 std::shared_ptr<Game::Context> game, std::shared_ptr<Game::PredicateFactory> predicates,
                 std::shared_ptr<State> state, Storage::SaveNow save)
    : settings_(Game::RequireModel(std::move(settings), "QuestDialog::Context", "tables")),
      text_(Game::RequireModel(std::move(text), "QuestDialog::Context", "texts")),
      game_(Game::RequireModel(std::move(game), "QuestDialog::Context", "game model")),
      state_(state != nullptr ? std::move(state) : std::make_shared<State>()),
      predicates_(Game::RequireModel(std::move(predicates), "QuestDialog::Context", "predicates")),
      save_(std::move(save)), stateRegistration_(state_, this, 0)
{
    const Settings::Balance& balance = *settings_->balance;
    int index = 0;
    for (const Settings::QuestItem& row : balance.Quests)
        quests.push_back(std::make_shared<Quest>(row, index++, ConsumedInRecord(*state_, row.Id)));
    for (const Settings::QuestGarageItem& row : balance.GarageQuests)
        garageQuests.push_back(std::make_shared<QuestGarage>(row, ConsumedInRecord(*state_, row.Id)));
    if (!balance.WinQuests.empty())
    {
        const Settings::QuestWinItem& first = balance.WinQuests.front();
        winQuests.push_back(std::make_shared<QuestWin>(first, ConsumedInRecord(*state_, first.Id)));
        if (balance.WinQuests.size() > 1)
        {
            const Settings::QuestWinItem& last = balance.WinQuests.back();
            garageQuests.push_back(std::make_shared<QuestWin>(last, ConsumedInRecord(*state_, last.Id)));
        }
    }

    // Shared references only: the dispatcher may outlive the context in the dialog's hands.
    dispatcher = std::make_shared<QuestDispatcher>(
        game_, settings_->library,
        [library = settings_->library, model = game_->settings, predicates = predicates_](std::string_view id)
        { return MakeAvailability(*library, *model, *predicates, id); },
        quests, garageQuests, winQuests);
    auto change = std::make_shared<QuestChangeValue>(dispatcher);
    changeValue = QethGames::Utils::Value<std::string>(change);

    coinsFormatter = text_->ResolveCoinsFormatter();
    const Text::Localization& localization = *text_->GetLocalization();
    std::map<std::string, std::string, std::less<>> details;
    for (const auto& [key, value] : localization.GetMap("QuestDetails"))
        details.emplace(std::string(key), std::string(value));
    detailsText = [details = std::move(details)](std::string_view id)
    {
        const auto found = details.find(id);
        return found != details.end() ? found->second : std::string{};
    };
    rangeText = [pattern = ParsePattern(localization, "RangeFormat")](int first, int second)
    { return pattern.Print(first, second); };
    cooldownText = [pattern = ParsePattern(localization, "CooldownFormat")](double seconds)
    {
        const CooldownParts parts = SplitCooldown(seconds);
        return pattern.Print(parts.hours, parts.minutes, parts.seconds);
    };

    for (const Settings::QuestItem& row : balance.Quests)
    {
        const auto category = settings_->library->GetCategory(row.Target);
        if (category && static_cast<int>(*category) < 7)
            locations[std::string(row.Target)] = static_cast<int>(*category);
        else if (const auto job = balance.FindJob(row.Target))
            locations[std::string(row.Target)] = 6 + job->Item.Tier;
    }
    locations["Job7.9"] = 13;
    locations["Quest.GarageUpgradeAll"] = 15;
}

Context::~Context() = default;

void Context::SaveState()
{
    for (const QuestList* list : {&quests, &garageQuests, &winQuests})
    {
        for (const std::shared_ptr<IQuest>& quest : *list)
        {
            if (quest->IsConsumed())
                state_->completed[quest->GetId()] = true;
        }
    }
}

std::shared_ptr<IQuest> Context::FindQuest(std::string_view id) const
{
    for (const QuestList* list : {&quests, &garageQuests, &winQuests})
    {
        for (const std::shared_ptr<IQuest>& quest : *list)
        {
            if (quest->GetId() == id)
                return quest;
        }
    }
    return nullptr;
}

int Context::GetLocation(std::string_view id) const
{
    const auto found = locations.find(id);
    return found != locations.end() ? found->second : 0;
}

bool Context::Consume(IQuest& quest)
{
    if (!quest.IsAchieved() || quest.IsConsumed())
    {
        logger.warning("reward of \"{}\" refused: {}", quest.GetId(),
                       quest.IsConsumed() ? "already collected" : "not achieved");
        return false;
    }
    Storage::GrantAndSave(
        [&]
        {
            quest.SetConsumed(true);
            state_->completed[quest.GetId()] = true;
            game_->balance->Add(quest.GetReward(), true, false);
            dispatcher->OnQuestConsumed(quest.GetId());
        },
        save_);
    return true;
}

QethGames::Utils::Value<bool> Context::CreateAvailability(std::string_view id) const
{
    return MakeAvailability(*settings_->library, *game_->settings, *predicates_, id);
}

QuestList Context::GetSortedQuests() const
{
    QuestList sorted = quests;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::shared_ptr<IQuest>& a, const std::shared_ptr<IQuest>& b)
                     {
                         if (a->IsAchieved() != b->IsAchieved())
                             return a->IsAchieved();
                         return a->GetIndex() < b->GetIndex();
                     });
    return sorted;
}

} // namespace Velmora::QuestDialog
