/*
 * Translates the main tutorial's stages to and from their names and catalogue items through two
 * constant tables. The names also serve as keys in the saved record, so changing one stops older
 * saves from matching that stage.
 */
#include "game/Tutorial/MainTutorialStage.h"

#include "base/NameTable.h"

#include <algorithm>
#include <utility>

namespace Velmora::TutorialV3
{

namespace
{
constexpr NameTable<Stage, kStageCount> kNames{{{
    {Stage::Start, "Start"},
    {Stage::Accommodation, "Accommodation"},
    {Stage::Clothes, "Clothes"},
    {Stage::Food, "Food"},
    {Stage::Education, "Education"},
    {Stage::Happy, "Happy"},
    {Stage::Job1Get, "Job1Get"},
    {Stage::Job2Get, "Job2Get"},
    {Stage::Slots, "Slots"},
    {Stage::DailyBonus, "DailyBonus"},
    {Stage::Shop, "Shop"},
    {Stage::Rurirode, "Rurirode"},
    {Stage::Collection, "Collection"},
    {Stage::Ending, "Ending"},
}}};

// Both directions search this table and take the first match, so each stage and each item should
// appear once. Stages such as Start or Shop have no entry.
constexpr std::array<std::pair<Stage, std::string_view>, 8> kItems{{
    {Stage::Accommodation, "Accommodation1"},
    {Stage::Job1Get, "Job1.1"},
    {Stage::Job2Get, "Job1.2"},
    {Stage::Clothes, "Clothes1"},
    {Stage::Food, "Food1"},
    {Stage::Education, "Education1"},
    {Stage::Happy, "Happiness1"},
    {Stage::Collection, "Collection1"},
}};
} // namespace

const char* ToString(Stage stage)
{
    return kNames.Name(stage);
}

std::optional<Stage> ToStage(std::string_view name)
{
    if (name == "Slots")
        return Stage::Slots;
    // An alias for reading only: "Story" gives Start, while ToString(Stage::Start) gives "Start".
    if (name == "Story")
        return Stage::Start;
    return kNames.Find(name);
}

std::string_view GetStageItem(Stage stage)
{
    const auto found = std::find_if(kItems.begin(), kItems.end(),
                                    [stage](const auto& entry) { return entry.first == stage; });
    return found == kItems.end() ? std::string_view() : found->second;
}

std::optional<Stage> FindItemStage(std::string_view item)
{
    // The whole identifier must match: "Job1.2" gives Job2Get, while "Job1" gives nothing.
    const auto found = std::find_if(kItems.begin(), kItems.end(),
                                    [item](const auto& entry) { return entry.second == item; });
    if (found == kItems.end())
        return std::nullopt;
    return found->first;
}

} // namespace Velmora::TutorialV3
