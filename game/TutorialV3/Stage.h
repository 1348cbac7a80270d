#pragma once

#include "game/Tutorial/StageFlags.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Velmora::TutorialV3
{

// The name a missing required service of the tutorial is reported under (MissingService).
inline constexpr std::string_view kFeature = "TutorialV3";

// The main tutorial's stages, in value order from 0 (see StageFlags.h); the tutorial plays them in the
// order of kStageOrder.
#define VELMORA_MAIN_TUTORIAL_STAGES(X)                                                                      \
    X(Start)                                                                                                 \
    X(Accommodation)                                                                                         \
    X(Clothes)                                                                                               \
    X(Food)                                                                                                  \
    X(Education)                                                                                             \
    X(Happy)                                                                                                 \
    X(Job1Get)                                                                                               \
    X(Job2Get)                                                                                               \
    X(Slots)                                                                                                 \
    X(DailyBonus)                                                                                            \
    X(Shop)                                                                                                  \
    X(Rurirode)                                                                                              \
    X(Collection)                                                                                            \
    X(Ending)

enum class Stage : std::int32_t
{
    VELMORA_MAIN_TUTORIAL_STAGES(VELMORA_TUTORIAL_STAGE)
};

inline constexpr std::size_t kStageCount = 0 VELMORA_MAIN_TUTORIAL_STAGES(VELMORA_TUTORIAL_STAGE_ONE);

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
