/*
 * Turns journal entries into display items made of a number, a text and an amount of coins.
 * MakeTexts gathers the localized strings and formatters up front, mostly as callables, and
 * Compose picks a method by the entry's category, which then calls the matching text. The
 * application context creates the composer, the coins formatter and two node caches together.
 * Where a text source is absent, the item is still composed, with a blank or simpler text.
 */
#include "game/JournalScene/ApplicationContext.h"

#include <functional>
#include <string>
#include <utility>

#include "framework/Text/Format.h"
#include "game/Quantities/ItemCategory.h"
#include "game/Text/AlertComposer.h"
#include "game/Text/TextContext.h"
#include "game/Text/TextLookup.h"

namespace Velmora::JournalScene
{

// ---- Rows -----------------------------------------------------------------------------------------------

namespace
{
// Calling an empty std::function throws std::bad_function_call, so an unset text is tested for
// first and gives an empty string.
template <class F, class... Args> std::string Call(const F& function, Args&&... args)
{
    return function ? function(std::forward<Args>(args)...) : std::string();
}
} // namespace

Item ItemsComposer::ComposeItemLost(DependencyCategory kind) const
{
    // The kind's own number is passed on, so it can coincide with the fixed numbers below: kind 1
    // gives the same 1 as a sold transport.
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
    // Only a gain takes 9, and zero goes with the losses: amounts of 50, 0 and -50 give 9, 8 and
    // 8.
    return Item{RawCoins(coins) > 0 ? 9 : 8, Call(texts_.event, id), coins};
}

Item ItemsComposer::ComposeReward(std::string_view id, Coins /*coins*/) const
{
    // The entry's amount is not passed on. A daily bonus has the same number 7 but does carry its
    // coins.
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

namespace
{
// What an entry of an unknown category, or not of its category's type, shows.
Item Fallback()
{
    return Item{7, std::string(), Coins(0)};
}

// The category is a label given to the constructor and does not prove the type, so the
// dynamic_cast confirms it before the value is read. A mismatch gives the fallback item.
template <class Typed, class F> Item ComposeAs(const Journal::Entry& entry, const F& compose)
{
    const auto* typed = dynamic_cast<const Typed*>(&entry);
    return typed != nullptr ? compose(*typed) : Fallback();
}
} // namespace

Item ItemsComposer::Compose(const Journal::Entry& entry) const
{
    using Journal::Category;
    switch (entry.category)
    {
    case Category::ItemLost:
        return ComposeAs<Journal::ItemLostEntry>(entry,
                                                 [this](const auto& e) { return ComposeItemLost(e.value); });
    case Category::JobLost:
        return ComposeAs<Journal::JobLostEntry>(entry,
                                                [this](const auto& e) { return ComposeJobLost(e.value); });
    case Category::TransportSold:
        // Nothing is read from the entry here, so its type needs no check.
        return ComposeTransportSold();
    case Category::DailyBonus:
        return ComposeAs<Journal::DailyBonusEntry>(entry, [this](const auto& e)
                                                   { return ComposeDailyBonus(e.value); });
    case Category::EducationCompleted:
        return ComposeAs<Journal::EducationCompletedEntry>(entry, [this](const auto& e)
                                                           { return ComposeEducation(e.value); });
    case Category::Age:
        return ComposeAs<Journal::AgeEntry>(entry, [this](const auto& e) { return ComposeAge(e.value); });
    case Category::Event:
        return ComposeAs<Journal::EntryWithValueAndName>(entry, [this](const auto& e)
                                                         { return ComposeEvent(e.name, e.value); });
    case Category::Reward:
        return ComposeAs<Journal::EntryWithValueAndName>(entry, [this](const auto& e)
                                                         { return ComposeReward(e.name, e.value); });
    case Category::Achievement:
        return ComposeAs<Journal::EntryWithValueAndName>(entry, [this](const auto& e)
                                                         { return ComposeAchievement(e.name, e.value); });
    }
    return Fallback();
}

// ---- Texts ----------------------------------------------------------------------------------------------

namespace
{

// A missing key is returned as the text itself, so the row shows the key instead of a blank.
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
        // Without a formatter the raw number is used. The plus is added from 1 upwards: 50 gives
        // +50, 0 stays 0 and -50 keeps its own minus.
        std::string text = coins ? coins(amount) : std::to_string(RawCoins(amount));
        return RawCoins(amount) >= 1 ? "+" + text : text;
    }
};

// Builds the callables the composer keeps. They capture shared pointers and other values, never
// the text parameter itself, since they are called long after this function returns. A source that
// is null leaves its callable unset or makes it fall back.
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
            // An empty std::function called inside the composer would throw out of Compose;
            // catching it here leaves just this row's text blank.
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
    // The alert texts above do not need the localization, so they are kept without it; everything
    // below stays unset.
    if (localization == nullptr)
        return texts;

    // Held by shared pointer, so copying the std::function that captures it copies a pointer and
    // not the dictionary.
    auto education = std::make_shared<Text::TextDictionary>(localization->GetMap("Journal.Education"));
    auto reward = std::make_shared<Text::TextDictionary>(localization->GetMap("Journal.Reward"));
    const std::shared_ptr<const Text::TextDictionary> aliases = text.GetEducationDictionary();
    texts.education = [education, aliases](std::string_view id)
    {
        std::string_view key = id;
        // An alias, if there is one, replaces the id as the lookup key: an id "a" with alias "b"
        // shows the text stored under "b". Without an alias the id is looked up directly.
        if (aliases != nullptr)
            if (const std::string_view alias = Text::Find(*aliases, id); !alias.empty())
                key = alias;
        return std::string(Text::Find(*education, key));
    };
    texts.event = [events = text.GetEvents()](std::string_view id)
    { return events != nullptr ? std::string(Text::Find(*events, id)) : std::string(); };
    texts.reward = [reward](std::string_view id) { return std::string(Text::Find(*reward, id)); };

    // Parsed once here and then printed for each achievement, with the name filled in.
    QethGames::Text::Format::Parsed achievement(TextOr(*localization, "Journal.Achievement"));
    texts.achievement = [achievement, names = text.GetAchievementDetails()](std::string_view id)
    {
        const std::string_view name = names != nullptr ? Text::Find(*names, id) : std::string_view();
        // An achievement without a known name is shown by its id.
        return achievement.Print(name.empty() ? id : name);
    };
    QethGames::Text::Format::Parsed birthday(TextOr(*localization, "Journal.Birthday"));
    // Without a plural formatter the bare number goes into the sentence, so 30 is inserted as
    // "30".
    texts.birthday = [birthday, years = text.ResolvePluralNounFormatter(text.GetYearsNoun())](int count)
    { return birthday.Print(years ? years(count) : std::to_string(count)); };
    texts.transport = TextOr(*localization, "Journal.Transport");
    texts.dailyBonus = TextOr(*localization, "Journal.DailyBonus");
    return texts;
}

} // namespace

// A null text context is accepted: the composer then gets unset texts, so its rows are blank, and
// the coins formatter prints plain numbers with their sign.
ApplicationContext::ApplicationContext(const std::shared_ptr<TextContext>& text)
    : rowCache(std::make_shared<Kiln::NodeCache<kiln::ui::Widget>>()),
      panelCache(std::make_shared<Kiln::NodeCache<kiln::ui::Widget>>()),
      composer(std::make_shared<ItemsComposer>(text != nullptr ? MakeTexts(*text) : ItemsComposer::Texts{})),
      coinsFormatter(
          SignedCoins{text != nullptr ? text->ResolveCoinsFormatter() : QethGames::Text::Formatter<Coins>()})
{
}

} // namespace Velmora::JournalScene
