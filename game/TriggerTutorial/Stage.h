#pragma once

#include "game/Tutorial/StageFlags.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Velmora::TriggerTutorial
{

// The triggered tutorials' stages; the values are saved.
enum class Stage : std::int32_t
{
    TransportSell = 0,
    Business = 1,
    Collection = 2,
};

inline constexpr std::array<Stage, 3> kAllStages{Stage::TransportSell, Stage::Business, Stage::Collection};

// The stage's index into per-stage tables, or nothing for a value outside the enumeration.
constexpr std::optional<std::size_t> IndexOf(Stage stage)
{
    return Tutorial::StageIndex<kAllStages.size()>(stage);
}

// "TransportSell", "Business", "Collection"; empty for a value outside the enumeration.
std::string_view GetStageName(Stage stage);
std::optional<Stage> ParseStage(std::string_view name);

} // namespace Velmora::TriggerTutorial
