#pragma once

#include "game/Tutorial/StageFlags.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Velmora::TutorialV3
{

// The number of the main tutorial's stages; their values run from 0 to kStageCount - 1.
inline constexpr std::size_t kStageCount = 14;

// The main tutorial's stages; the values are saved. The tutorial plays them in the order of kStageOrder.
enum class Stage : std::int32_t
{
    Start = 0,
    Accommodation = 1,
    Clothes = 2,
    Food = 3,
    Education = 4,
    Happy = 5,
    Job1Get = 6,
    Job2Get = 7,
    Slots = 8,
    DailyBonus = 9,
    Shop = 10,
    Rurirode = 11,
    Collection = 12,
    Ending = 13,
};

// The stages in the order the tutorial plays them.
inline constexpr std::array<Stage, kStageCount> kStageOrder{
    Stage::Start,     Stage::Accommodation, Stage::Job1Get,  Stage::Food,  Stage::Clothes,
    Stage::Education, Stage::Job2Get,       Stage::Slots,    Stage::Happy, Stage::DailyBonus,
    Stage::Shop,      Stage::Collection,    Stage::Rurirode, Stage::Ending};

// The stage's index into per-stage tables, or nothing for a value outside the enumeration.
constexpr std::optional<std::size_t> IndexOf(Stage stage)
{
    return Tutorial::StageIndex<kStageCount>(stage);
}

constexpr const std::array<Stage, kStageCount>& GetStageOrder()
{
    return kStageOrder;
}

// The stage's name ("Start" … "Ending"); "" for a value outside the enumeration.
const char* ToString(Stage stage);
// The stage of the name; "Story" also names Start. Letter case counts.
std::optional<Stage> ToStage(std::string_view name);
// The catalogue item a stage teaches ("Accommodation1", "Job1.1", …); "" for a stage without one.
std::string_view GetStageItem(Stage stage);
// The stage whose item the identifier is, or nothing.
std::optional<Stage> FindItemStage(std::string_view item);

} // namespace Velmora::TutorialV3
