/*
 * Composes the title and text of the game's alerts from the loaded localization. The constructor
 * looks up the texts once and stores them in Impl, largely as views into the localization, and the
 * Compose methods then pick an entry and copy it into an AlertText that owns its strings. Job
 * alerts take a longer path: the lost categories are joined into a list, the months are printed as
 * a duration, and RenderNamed puts both into a parsed pattern.
 */
#include "game/Text/AlertComposer.h"

#include "game/Text/TextLookup.h"

#include <array>
#include <utility>

namespace Velmora::Text
{
namespace
{
// The text under the key, or the key itself.
std::string_view TextOrKey(const QethGames::Text::ILocalization& localization, std::string_view key)
{
    return localization.Find(key).value_or(key);
}

// A negative index or one past the end gives an empty view instead of reading outside the list.
std::string_view At(const std::vector<std::string_view>& list, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                       : std::string_view{};
}
} // namespace

std::string RenderNamed(const QethGames::Text::Format::Parsed& pattern,
                        const std::vector<std::pair<std::string_view, std::string_view>>& arguments)
{
    const std::string& text = pattern.GetText();
    std::string out;
    out.reserve(text.size());
    const char* position = text.data();
    // Copies the plain text before each placeholder, then its value, and moves on past it. With
    // "Lost: $genitive!" and genitive = "car" the pieces are "Lost: ", "car" and, after the loop,
    // "!". Inserted values are not scanned again, so a "$" in them stays as it is.
    for (const QethGames::Text::Format::Placeholder& record : pattern.GetPlaceholders())
    {
        out.append(position, record.start);
        if (!record.name.empty())
        {
            for (const auto& [name, value] : arguments)
            {
                if (name == record.name)
                {
                    out.append(value);
                    // The first argument with the name wins; later duplicates are ignored.
                    break;
                }
            }
        }
        position = record.end;
    }
    out.append(position, text.data() + text.size());
    return out;
}

AlertComposer::JobAlertComposer::JobAlertComposer(std::string_view jobAlert_, std::string_view jobLostAlert_,
                                                  DurationFormatter duration_, TextDictionary list_,
                                                  std::string_view title_)
    : jobAlert(jobAlert_), jobLostAlert(jobLostAlert_), duration(std::move(duration_)),
      list(std::move(list_)), title(title_)
{
}

std::string AlertComposer::JobAlertComposer::ComposeList(CategorySet set) const
{
    // The count decides the joiner. With three categories, i = 0 adds "Delimiter", i = 1 adds
    // "Conjunction" (1 + 2 == 3) and i = 2 adds nothing. One category gets no joiner, and an empty
    // set gives an empty string.
    const int count = set.GetCount();
    std::string out;
    int i = 0;
    for (const InventoryCategory category : set)
    {
        // The cast relies on each inventory category having the same number as its item category.
        out.append(Find(list, ToString(static_cast<ItemCategory>(category))));
        if (i + 2 == count)
            out.append(Find(list, "Conjunction"));
        else if (i + 1 < count)
            out.append(Find(list, "Delimiter"));
        ++i;
    }
    return out;
}

AlertText AlertComposer::JobAlertComposer::Compose(CategorySet set, int months) const
{
    // The list and the duration stay in named locals because the arguments passed to RenderNamed
    // are only views of them.
    const std::string listText = ComposeList(set);
    // Exactly 0 months selects the lost pattern; any other number, negative ones included, selects
    // the warning. The duration is printed in both cases, so the formatter is needed even at 0.
    const QethGames::Text::Format::Parsed& pattern = months == 0 ? jobLostAlert : jobAlert;
    const std::string durationText = duration.Print(months);
    return AlertText{
        std::string(title),
        RenderNamed(pattern, {{"genitive", listText}, {"accusative", listText}, {"duration", durationText}})};
}

// The constructor fills this struct by position, so a field added or moved here needs the same
// change there.
struct AlertComposer::Impl
{
    struct WelfareSlot
    {
        Parameter::Type type = Parameter::Type::Health;
        std::vector<std::string_view> texts;
        std::string_view title;
    };

    // Indexed by the numeric value of Parameter::Type, which requires Health and Happiness to be 0
    // and 1 in some order.
    std::array<WelfareSlot, 2> welfare;
    std::string_view itemTitle;
    TextDictionary itemLost;
    JobAlertComposer job;
    std::string_view eventTitle;
    // May be null, as may the wishes below; their alerts then have a title and an empty text.
    std::shared_ptr<const TextDictionary> events;
    std::string_view wishesTitle;
    std::shared_ptr<const TextDictionary> wishes;
    std::string_view deathTitle;
    std::string_view deathText;
    std::vector<std::string_view> deathYearsTitles;
    std::vector<std::string_view> deathYearsDescriptions;
    AlertText balance;
};

AlertComposer::AlertComposer(const Localization& localization, std::shared_ptr<const TextDictionary> events,
                             std::shared_ptr<const TextDictionary> wishes, DurationFormatter duration)
{
    const auto& l = localization;
    Impl::WelfareSlot health{Parameter::Type::Health, {}, TextOrKey(l, "HealthAlertTitle")};
    health.texts = l.GetStringArray("HealthAlert");
    Impl::WelfareSlot happiness{Parameter::Type::Happiness, {}, TextOrKey(l, "HappinessAlertTitle")};
    happiness.texts = l.GetStringArray("HappinessAlert");
    const std::string_view itemTitle = TextOrKey(l, "ItemAlertTitle");
    TextDictionary itemLost = l.GetMap("ItemLostAlert");
    JobAlertComposer job(TextOrKey(l, "JobAlert"), TextOrKey(l, "JobLostAlert"), std::move(duration),
                         l.GetMap("ItemsListCompose"), TextOrKey(l, "ItemAlertTitle"));
    // JobAlertComposer has no default constructor, so Impl cannot be made empty and filled later;
    // its parts are prepared first and moved in here. The welfare slots start empty and are set by
    // type just below.
    impl = std::unique_ptr<Impl>(new Impl{{},
                                          itemTitle,
                                          std::move(itemLost),
                                          std::move(job),
                                          TextOrKey(l, "EventAlertTitle"),
                                          std::move(events),
                                          TextOrKey(l, "WishesAlertTitle"),
                                          std::move(wishes),
                                          TextOrKey(l, "DeathAlertTitle"),
                                          TextOrKey(l, "DeathAlertText"),
                                          l.GetStringArray("DeathYearsTitle"),
                                          l.GetStringArray("DeathYearsDescription"),
                                          AlertText{}});
    impl->welfare[static_cast<std::size_t>(Parameter::Type::Health)] = std::move(health);
    impl->welfare[static_cast<std::size_t>(Parameter::Type::Happiness)] = std::move(happiness);
    impl->balance =
        AlertText{std::string(TextOrKey(l, "ItemAlertTitle")), std::string(TextOrKey(l, "BalanceAlert"))};
}

// Defined here, where Impl is complete, because the unique_ptr has to delete it.
AlertComposer::~AlertComposer() = default;

AlertText AlertComposer::ComposeWelfareAlert(Parameter::Type type, int index) const
{
    const int slot = static_cast<int>(type);
    // A type other than the two stored gives an alert with neither title nor text, while a bad
    // index for a known type still keeps the title.
    if (slot < 0 || slot >= static_cast<int>(impl->welfare.size()))
        return {};
    const Impl::WelfareSlot& welfare = impl->welfare[static_cast<std::size_t>(slot)];
    return AlertText{std::string(welfare.title), std::string(At(welfare.texts, index))};
}

AlertText AlertComposer::ComposeItemAlert(ItemCategory category) const
{
    return AlertText{std::string(impl->itemTitle), std::string(Find(impl->itemLost, ToString(category)))};
}

AlertText AlertComposer::ComposeJobAlert(CategorySet set, int months) const
{
    return impl->job.Compose(set, months);
}

AlertText AlertComposer::ComposeEventAlert(std::string_view eventId) const
{
    return AlertText{std::string(impl->eventTitle),
                     impl->events ? std::string(Find(*impl->events, eventId)) : std::string()};
}

AlertText AlertComposer::ComposeWishesAlert(std::string_view wishId) const
{
    return AlertText{std::string(impl->wishesTitle),
                     impl->wishes ? std::string(Find(*impl->wishes, wishId)) : std::string()};
}

AlertText AlertComposer::ComposeDeathAlert() const
{
    return AlertText{std::string(impl->deathTitle), std::string(impl->deathText)};
}

AlertText AlertComposer::ComposeDeathYearsAlert(int index) const
{
    // Each list is checked on its own, so if their lengths differ, an index may give a title
    // without a description or the reverse.
    return AlertText{std::string(At(impl->deathYearsTitles, index)),
                     std::string(At(impl->deathYearsDescriptions, index))};
}

AlertText AlertComposer::GetBalanceAlert() const
{
    return impl->balance;
}
} // namespace Velmora::Text
