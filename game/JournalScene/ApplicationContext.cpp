#include "game/JournalScene/ApplicationContext.h"

#include <functional>
#include <string>
#include <utility>

#include "framework/Text/Format.h"
#include "game/Game/ItemCategory.h"
#include "game/Text/AlertComposer.h"
#include "game/Text/TextContext.h"
#include "game/Text/TextLookup.h"

namespace Velmora::JournalScene
{

// ---- Rows -----------------------------------------------------------------------------------------------

namespace
{
template <class F, class... Args> std::string Call(const F& function, Args&&... args)
{
    return function ? function(std::forward<Args>(args)...) : std::string();
}
} // namespace

Item ItemsComposer::ComposeItemLost(DependencyCategory kind) const
{
    return Item{static_cast<int>(kind), Call(texts_.itemLost, kind), Coins(0)};
}

Item ItemsComposer::ComposeJobLost(Journal::InventoryCategorySet missing) const
{
    return Item{6, Call(texts_.jobLost, missing), Coins(0)};
}

Item ItemsComposer::ComposeTransportSold() const
{
    return Item{1, texts_.transport, Coins(0)};
}

Item ItemsComposer::ComposeDailyBonus(Coins coins) const
{
    return Item{7, texts_.dailyBonus, coins};
}

Item ItemsComposer::ComposeEducation(std::string_view id) const
{
    return Item{5, Call(texts_.education, id), Coins(0)};
}

Item ItemsComposer::ComposeEvent(std::string_view id, Coins coins) const
{
    return Item{RawCoins(coins) > 0 ? 9 : 8, Call(texts_.event, id), coins};
}

Item ItemsComposer::ComposeReward(std::string_view id, Coins /*coins*/) const
{
    return Item{7, Call(texts_.reward, id), Coins(0)};
}

Item ItemsComposer::ComposeAge(int years) const
{
    return Item{10, Call(texts_.birthday, years), Coins(0)};
}

Item ItemsComposer::ComposeAchievement(std::string_view id, Coins coins) const
{
    return Item{11, Call(texts_.achievement, id), coins};
}

Item ItemsComposer::Compose(const Journal::Entry& entry) const
{
    using Journal::Category;
    switch (entry.category)
    {
    case Category::ItemLost:
        return ComposeItemLost(static_cast<const Journal::ItemLostEntry&>(entry).value);
    case Category::JobLost:
        return ComposeJobLost(static_cast<const Journal::JobLostEntry&>(entry).value);
    case Category::TransportSold:
        return ComposeTransportSold();
    case Category::DailyBonus:
        return ComposeDailyBonus(static_cast<const Journal::DailyBonusEntry&>(entry).value);
    case Category::EducationCompleted:
        return ComposeEducation(static_cast<const Journal::EducationCompletedEntry&>(entry).value);
    case Category::Age:
        return ComposeAge(static_cast<const Journal::AgeEntry&>(entry).value);
    case Category::Event:
    case Category::Reward:
    case Category::Achievement:
        break;
    }
    const auto* named = dynamic_cast<const Journal::EntryWithValueAndName*>(&entry);
    if (named == nullptr)
        return Item{};
    switch (entry.category)
    {
    case Category::Event:
        return ComposeEvent(named->name, named->value);
    case Category::Reward:
        return ComposeReward(named->name, named->value);
    case Category::Achievement:
        return ComposeAchievement(named->name, named->value);
    default:
        return Item{};
    }
}

// ---- Texts ----------------------------------------------------------------------------------------------

namespace
{

std::string TextOr(const Text::Localization& localization, std::string_view key)
{
    const std::optional<std::string_view> found = localization.Find(key);
    return std::string(found ? *found : key);
}

struct SignedCoins
{
    QethGames::Text::Formatter<Coins> coins;
    std::string Print(Coins amount) const
    {
        std::string text = coins ? coins(amount) : std::to_string(RawCoins(amount));
        return RawCoins(amount) >= 1 ? "+" + text : text;
    }
};

ItemsComposer::Texts MakeTexts(const TextContext& text)
{
    ItemsComposer::Texts texts;
    const std::shared_ptr<Text::Localization> localization = text.GetLocalization();
    const std::shared_ptr<const Text::AlertComposer> alerts = text.GetAlertComposer();
    if (alerts != nullptr)
    {
        texts.itemLost = [alerts](DependencyCategory kind)
        { return alerts->ComposeItemAlert(static_cast<ItemCategory>(static_cast<int>(kind))).Text; };
        texts.jobLost = [alerts](Journal::InventoryCategorySet missing) -> std::string
        {
            try
            {
                return alerts
                    ->ComposeJobAlert(Text::AlertComposer::CategorySet::FromBits(missing.GetBits()), 0)
                    .Text;
            }
            catch (const std::bad_function_call&)
            {
                return {};
            }
        };
    }
    if (localization == nullptr)
        return texts;

    auto education = std::make_shared<Text::TextDictionary>(localization->GetMap("Journal.Education"));
    auto reward = std::make_shared<Text::TextDictionary>(localization->GetMap("Journal.Reward"));
    const std::shared_ptr<const Text::TextDictionary> aliases = text.GetEducationDictionary();
    texts.education = [education, aliases](std::string_view id)
    {
        std::string_view key = id;
        if (aliases != nullptr)
            if (const std::string_view alias = Text::Find(*aliases, id); !alias.empty())
                key = alias;
        return std::string(Text::Find(*education, key));
    };
    texts.event = [events = text.GetEvents()](std::string_view id)
    { return events != nullptr ? std::string(Text::Find(*events, id)) : std::string(); };
    texts.reward = [reward](std::string_view id) { return std::string(Text::Find(*reward, id)); };

    QethGames::Text::Format::Parsed achievement(TextOr(*localization, "Journal.Achievement"));
    texts.achievement = [achievement, names = text.GetAchievementDetails()](std::string_view id)
    {
        const std::string_view name = names != nullptr ? Text::Find(*names, id) : std::string_view();
        return achievement.Print(name.empty() ? id : name);
    };
    QethGames::Text::Format::Parsed birthday(TextOr(*localization, "Journal.Birthday"));
    texts.birthday = [birthday, years = text.ResolvePluralNounFormatter(text.GetYearsNoun())](int count)
    { return birthday.Print(years ? years(count) : std::to_string(count)); };
    texts.transport = TextOr(*localization, "Journal.Transport");
    texts.dailyBonus = TextOr(*localization, "Journal.DailyBonus");
    return texts;
}

} // namespace

ApplicationContext::ApplicationContext(const std::shared_ptr<TextContext>& text)
    : rowCache(std::make_shared<Kiln::NodeCache<kiln::ui::Widget>>()),
      panelCache(std::make_shared<Kiln::NodeCache<kiln::ui::Widget>>()),
      composer(std::make_shared<ItemsComposer>(text != nullptr ? MakeTexts(*text) : ItemsComposer::Texts{})),
      coinsFormatter(
          SignedCoins{text != nullptr ? text->ResolveCoinsFormatter() : QethGames::Text::Formatter<Coins>()})
{
}

} // namespace Velmora::JournalScene
