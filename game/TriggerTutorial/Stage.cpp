/*
 * Converts stages to names and back through one table, so both directions agree.
 */
#include "game/TriggerTutorial/Stage.h"

#include "base/NameTable.h"

namespace Velmora::TriggerTutorial
{

namespace
{
// The names are also keys in saved records and message ids; renaming one loses its saved flag.
constexpr NameTable<Stage, kAllStages.size()> kNames{{{{Stage::TransportSell, "TransportSell"},
                                                       {Stage::Business, "Business"},
                                                       {Stage::Collection, "Collection"}}}};
} // namespace

std::string_view GetStageName(Stage stage)
{
    return kNames.Name(stage);
}

std::optional<Stage> ParseStage(std::string_view name)
{
    return kNames.Find(name);
}

} // namespace Velmora::TriggerTutorial
