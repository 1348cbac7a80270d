/*
 * Translates the limits written in an item's balance row into live predicates. CreateRequirements
 * picks the table by category, finds the row and adds one condition for each limit that is set; a
 * missing balance, an unknown identifier or a category without a branch yields a constant true.
 * CreateHint covers jobs alone and splits the same row into an experience condition and one entry
 * for each required level. Both methods test experience and levels in the same way, so a change to
 * one usually belongs in the other too.
 */
#include "game/Game/HintPredicate.h"
#include "game/Game/PredicateFactory.h"
#include "game/Game/Settings.h"
#include "game/Utils/Predicate.h"

#include <cmath>

namespace Velmora::Game
{

namespace
{

// A linear scan that returns the first match, or null. The pointer refers into the vector passed
// in and holds as long as that vector is alive and unchanged.
template <class Row> const Row* FindRow(const std::vector<Row>& rows, std::string_view id)
{
    for (const Row& row : rows)
    {
        if (row.Id == id)
            return &row;
    }
    return nullptr;
}

QethGames::Utils::Value<bool> OnPredicate(const std::shared_ptr<Utils::Predicate>& predicate)
{
    return QethGames::Utils::Value<bool>(predicate);
}

} // namespace

QethGames::Utils::Value<bool> Settings::CreateRequirements(std::string_view id, ItemCategory category,
                                                           PredicateFactory factory) const
{
    if (balance == nullptr)
        return QethGames::Utils::Value<bool>(true);
    const int number = static_cast<int>(category);
    // Categories 0 to 4 are the inventory ones, and their number is both the index of the table
    // and the value cast to InventoryCategory.
    if (number >= 0 && number <= 4)
    {
        const auto* row = FindRow(balance->InventoryItems[static_cast<std::size_t>(number)].Items, id);
        if (row == nullptr)
            return QethGames::Utils::Value<bool>(true);
        auto predicate = std::make_shared<Utils::Predicate>();
        // Either price alone calls for the payment check: 0 at once and 50 a month add up to 50,
        // so it is added, while 0 and 0 leave it out. The saturating sum keeps two huge prices
        // from overflowing.
        if (SaturatingAdd(row->Price, row->MonthlyPrice) >= 1)
        {
            predicate->Add(factory.IsPaymentAvailable(static_cast<InventoryCategory>(number),
                                                      Coins(row->Price), Coins(row->MonthlyPrice)));
        }
        // An age limit of 0 means no limit, so no condition is added.
        if (row->MinAge >= 1)
            predicate->Add(factory.IsCharacterOlder(row->MinAge));
        return OnPredicate(predicate);
    }
    switch (category)
    {
    case ItemCategory::Education:
    {
        const auto* row = FindRow(balance->Educations, id);
        if (row == nullptr)
            return QethGames::Utils::Value<bool>(true);
        auto predicate = std::make_shared<Utils::Predicate>();
        // Previous may be unset, as for a course that builds on no other, and is dereferenced only
        // after this test.
        if (row->Previous)
            predicate->Add(factory.IsEducationCompleted(*row->Previous));
        // For an education only the monthly price counts, and the immediate part of the payment is
        // passed as 0.
        if (row->MonthlyPrice >= 1)
            predicate->Add(factory.IsPaymentAvailable(Coins(0), Coins(row->MonthlyPrice)));
        return OnPredicate(predicate);
    }
    case ItemCategory::Job:
    {
        const auto found = balance->FindJob(id);
        if (!found)
            return QethGames::Utils::Value<bool>(true);
        const Velmora::Settings::JobItem& row = found->Item;
        auto predicate = std::make_shared<Utils::Predicate>();
        if (row.EntryPrice >= 1)
            predicate->Add(factory.IsPaymentAvailable(Coins(row.EntryPrice), Coins(0)));
        if (row.MinHappiness > 0.0)
            predicate->Add(factory.HasEnoughWelfare(Parameter{Parameter::Type::Happiness, row.MinHappiness}));
        // Experience is counted in the previous job, so a job without one gets no such condition,
        // whatever number its row holds.
        if (row.Experience >= 1 && !found->Previous.empty())
            predicate->Add(factory.HasEnoughExperience(found->Previous, row.Experience));
        // Slot i holds category i.
        for (std::size_t slot = 0; slot < row.Requirements.size(); ++slot)
        {
            // A level of 3 in slot 2, for example, demands property category 2 at Level{3, 0},
            // while a level of 0 demands nothing.
            const int level = row.Requirements[slot].Level;
            if (level >= 1)
                predicate->Add(factory.IsPropertyFullfiled(
                    Property{static_cast<PropertyCategory>(slot), Level{level, 0}}));
        }
        // An empty name means that the job needs no business.
        if (!row.Business.empty())
            predicate->Add(factory.IsBusinessBuyed(row.Business));
        return OnPredicate(predicate);
    }
    case ItemCategory::Health:
    case ItemCategory::Happiness:
    {
        // The welfare tables are stored by position: health at 0 and happiness at 1.
        const std::size_t slot = category == ItemCategory::Health ? 0 : 1;
        const auto* row = FindRow(balance->WelfareItems[slot].Items, id);
        if (row == nullptr)
            return QethGames::Utils::Value<bool>(true);
        auto predicate = std::make_shared<Utils::Predicate>();
        if (row->Price >= 1)
            predicate->Add(factory.IsPaymentAvailable(Coins(row->Price), Coins(0)));
        // The cooldown is tracked by the item's own identifier, and its length plays no part here
        // beyond being nonzero.
        if (row->Cooldown != 0)
            predicate->Add(factory.NotInCooldown(row->Id));
        return OnPredicate(predicate);
    }
    case ItemCategory::Investition:
    {
        const auto* row = FindRow(balance->Investitions, id);
        if (row == nullptr)
            return QethGames::Utils::Value<bool>(true);
        auto predicate = std::make_shared<Utils::Predicate>();
        if (row->Price >= 1)
            predicate->Add(factory.IsPaymentAvailable(Coins(row->Price), Coins(0)));
        return OnPredicate(predicate);
    }
    // A category without a branch above counts as available.
    default:
        return QethGames::Utils::Value<bool>(true);
    }
}

// The category argument is unnamed because it is not used: the identifier is looked up among the
// jobs whatever category the caller passes. Anything that is not a job gets a hint without
// entries, never a null pointer.
std::shared_ptr<HintPredicate<ItemCategory>> Settings::CreateHint(std::string_view id, ItemCategory,
                                                                  const PredicateFactory& factory) const
{
    auto hint = std::make_shared<HintPredicate<ItemCategory>>();
    if (balance == nullptr)
        return hint;
    const auto found = balance->FindJob(id);
    if (!found)
        return hint;
    const Velmora::Settings::JobItem& row = found->Item;
    // Experience has no item category of its own, so it becomes the hint's condition and not an
    // entry. Price, happiness and business limits do not reach the hint at all.
    if (row.Experience >= 1 && !found->Previous.empty())
        hint->SetCondition(factory.HasEnoughExperience(found->Previous, row.Experience));
    for (std::size_t slot = 0; slot < row.Requirements.size(); ++slot)
    {
        const int level = row.Requirements[slot].Level;
        if (level < 1)
            continue;
        // The slot number serves as item category and property category alike, so the first values
        // of the two enumerations must agree.
        hint->Add(
            static_cast<ItemCategory>(slot), level,
            factory.IsPropertyFullfiled(Property{static_cast<PropertyCategory>(slot), Level{level, 0}}));
    }
    return hint;
}

} // namespace Velmora::Game
