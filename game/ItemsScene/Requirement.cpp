/*
 * Turns observable bool conditions into typed item requirements and keeps them sorted for display.
 * Each kind class hands its condition and kind to the Requirement base and holds beside them the
 * constant data that describes it. The base splits the condition into a dispatcher, to which
 * handlers are forwarded, and a closure that reads the truth on demand. RequirementsSet sorts on
 * insertion, so Get only has to index.
 */
#include "game/ItemsScene/Requirement.h"

#include <algorithm>
#include <utility>

namespace Velmora::ItemsScene
{

namespace
{

// Experience first, then balance, then parameter; every other kind after them.
int DisplayRank(RequirementKind kind)
{
    // Built on the first call. Filling with 3 first means a kind needs its own line only when it
    // ranks ahead of the rest.
    static const std::array<int, 7> ranks = []
    {
        std::array<int, 7> table{};
        table.fill(3);
        table[static_cast<std::size_t>(RequirementKind::Experience)] = 0;
        table[static_cast<std::size_t>(RequirementKind::Balance)] = 1;
        table[static_cast<std::size_t>(RequirementKind::Parameter)] = 2;
        return table;
    }();
    const int index = static_cast<int>(kind);
    return index >= 0 && index < static_cast<int>(ranks.size()) ? ranks[static_cast<std::size_t>(index)] : 3;
}

} // namespace

const char* GetRequirementKindName(int kind)
{
    // The order must follow the enum values: code 2, Balance, reads "Coins".
    static constexpr std::array<const char*, 7> names{"Age",        "Property",  "Coins",   "Parameter",
                                                      "Experience", "Education", "Business"};
    return kind >= 0 && kind < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(kind)] : "";
}

// The closure keeps its own copy of the condition, so Test reads the value at the time of the
// call, not at construction.
Requirement::Requirement(const QethGames::Utils::Value<bool>& condition, RequirementKind type)
    : dispatcher_(condition.GetDispatcher()), test_([condition]() { return condition.Get(); }), type_(type)
{
}

void Requirement::AddHandler(QethGames::Utils::IValueHandler* handler)
{
    // Held for the call, so a handler that drops the last other owner cannot pull it away.
    if (const std::shared_ptr<QethGames::Utils::IValueDispatcher> dispatcher = dispatcher_)
        dispatcher->AddHandler(handler);
}

void Requirement::RemoveHandler(QethGames::Utils::IValueHandler* handler)
{
    if (const std::shared_ptr<QethGames::Utils::IValueDispatcher> dispatcher = dispatcher_)
        dispatcher->RemoveHandler(handler);
}

bool Requirement::Test() const
{
    // Calling an empty std::function throws, so the emptiness check comes first.
    return test_ && test_();
}

AgeRequirement::AgeRequirement(const QethGames::Utils::Value<bool>& condition, int age_)
    : Requirement(condition, RequirementKind::Age), age(age_)
{
}

// The kind given to the base must match the class, because IconAnimation casts on GetType alone.
PropertyRequirement::PropertyRequirement(const QethGames::Utils::Value<bool>& condition,
                                         const Property& property_)
    : Requirement(condition, RequirementKind::Property), property(property_)
{
}

BalanceRequirement::BalanceRequirement(const QethGames::Utils::Value<bool>& condition, Coins coins_)
    : Requirement(condition, RequirementKind::Balance), coins(coins_)
{
}

ParameterRequirement::ParameterRequirement(const QethGames::Utils::Value<bool>& condition,
                                           const Parameter& parameter_)
    : Requirement(condition, RequirementKind::Parameter), parameter(parameter_)
{
}

ExperienceRequirement::ExperienceRequirement(const QethGames::Utils::Value<bool>& condition,
                                             std::string_view job_, int months_)
    : Requirement(condition, RequirementKind::Experience), job(job_), months(months_)
{
}

EducationRequirement::EducationRequirement(const QethGames::Utils::Value<bool>& condition,
                                           std::string_view education_)
    : Requirement(condition, RequirementKind::Education), education(education_)
{
}

BusinessRequirement::BusinessRequirement(const QethGames::Utils::Value<bool>& condition,
                                         std::string business_)
    : Requirement(condition, RequirementKind::Business), business(std::move(business_))
{
}

void RequirementsSet::Add(std::shared_ptr<Requirement> requirement)
{
    if (!requirement || count_ >= kCapacity)
        return;
    const int rank = DisplayRank(requirement->GetType());
    const auto end = requirements_.begin() + static_cast<std::ptrdiff_t>(count_);
    // Finds the first entry whose rank is not below the new one. With ranks 0, 1, 3 stored,
    // another 3 lands at index 2 and the older 3 moves to index 3.
    const auto at = std::lower_bound(requirements_.begin(), end, rank,
                                     [](const std::shared_ptr<Requirement>& entry, int wanted)
                                     { return DisplayRank(entry->GetType()) < wanted; });
    // Shifts the tail up one slot, last entry first because the ranges overlap. The capacity check
    // leaves room for it.
    std::move_backward(at, end, end + 1);
    *at = std::move(requirement);
    ++count_;
}

const std::shared_ptr<Requirement>& RequirementsSet::Get(std::size_t index) const
{
    // Static, so the returned reference outlives the call. A reference to a stored entry names its
    // slot, and a later Add can put another requirement there.
    static const std::shared_ptr<Requirement> none;
    return index < count_ ? requirements_[index] : none;
}

} // namespace Velmora::ItemsScene
