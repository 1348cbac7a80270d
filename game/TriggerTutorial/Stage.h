#pragma once

#include "game/Tutorial/StageFlags.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Velmora::TriggerTutorial
{

// The name a missing required service of the tutorial is reported under (MissingService).
inline constexpr std::string_view kFeature = "TriggerTutorial";

// The triggered tutorials' stages, in value order from 0 (see StageFlags.h).
#define VELMORA_TRIGGER_TUTORIAL_STAGES(X) X(TransportSell) X(Business) X(Collection)

enum class Stage : std::int32_t
{
    VELMORA_TRIGGER_TUTORIAL_STAGES(VELMORA_TUTORIAL_STAGE)
};

inline constexpr std::array<Stage, 0 VELMORA_TRIGGER_TUTORIAL_STAGES(VELMORA_TUTORIAL_STAGE_ONE)> kAllStages{
    VELMORA_TRIGGER_TUTORIAL_STAGES(VELMORA_TUTORIAL_STAGE_VALUE)};

// The stage's index into per-stage tables, or nothing for a value outside the enumeration.
constexpr std::optional<std::size_t> IndexOf(Stage stage)
{
    return Tutorial::StageIndex<kAllStages.size()>(stage);
}

// "TransportSell", "Business", "Collection"; empty for a value outside the enumeration.
std::string_view GetStageName(Stage stage);
std::optional<Stage> ParseStage(std::string_view name);

} // namespace Velmora::TriggerTutorial
