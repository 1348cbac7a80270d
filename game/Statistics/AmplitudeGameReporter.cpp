/*
 * Turns character events into named events with small parameter maps, and refreshes user
 * properties ahead of events passing to another reporter. The game reporter's overrides take a few
 * values from the snapshot, model, category or reason and hand them to the inherited Send. The
 * property adder wraps a reporter and reads shared records at the moment an event passes, so it
 * needs no notice when the character changes. The conversion at the end is independent of both and
 * only reads the snapshot it is given.
 */
#include "game/Statistics/AmplitudeGameReporter.h"

#include <string>
#include <utility>

#include "game/Statistics/State.h"

namespace Velmora::Statistics
{

void AmplitudeGameReporter::ReportCharacterCreated(const CharacterSnapshot& character, CharacterModel model,
                                                   bool)
{
    Send("CharacterCreated", {{"characterNumber", kiln::Value(character.characterNumber)},
                              {"startBalance", kiln::Value(static_cast<double>(character.balance))},
                              {"characterType", kiln::Value(Velmora::ToString(model))}});
}

void AmplitudeGameReporter::ReportNewAge(const CharacterSnapshot& character)
{
    Send("CharacterNewAge", {{"age", kiln::Value(character.age)}, {"job", kiln::Value(character.job)}});
}

void AmplitudeGameReporter::ReportNewJob(const CharacterSnapshot& character)
{
    Send("CharacterNewJob", {{"age", kiln::Value(character.age)}, {"job", kiln::Value(character.job)}});
}

void AmplitudeGameReporter::ReportItemBought(const CharacterSnapshot&, std::string_view,
                                             ItemCategory category)
{
    Send("CharacterItemBought", {{"category", kiln::Value(Velmora::ToString(category))}});
}

void AmplitudeGameReporter::ReportGameOver(const CharacterSnapshot&, GameOverReason reason)
{
    // A reason whose text is empty ends the call without an event, so "reason" is never sent
    // blank. The text is dereferenced here, so ToString must not return null.
    if (*GameReporter::ToString(reason) == '\0')
        return;
    Send("CharacterGameOver", {{"reason", kiln::Value(GameReporter::ToString(reason))}});
}

AmplitudeAdderProps::AmplitudeAdderProps(std::shared_ptr<IStatisticsReporter> inner,
                                         std::shared_ptr<const GameStatistics> game,
                                         std::shared_ptr<const AmplitudePropsInfo> info)
    : inner_(std::move(inner)), game_(std::move(game)), info_(std::move(info))
{
}

void AmplitudeAdderProps::ReportEvent(const std::string& name, const kiln::ValueMap& params)
{
    if (!inner_)
        return;
    // Stands in for a missing record and gives age 0, balance 0 and an empty job. It is a local,
    // so the reference below stays valid until the call ends.
    const AmplitudePropsInfo empty;
    const AmplitudePropsInfo& info = info_ ? *info_ : empty;
    // The properties go first so that the event is sent with the current character already set;
    // after a swap, the event would follow the previous values. A missing game count is sent as 0,
    // not left out.
    inner_->SetUserProperties({{"characterNumber", kiln::Value(game_ ? game_->games : 0)},
                               {"age", kiln::Value(info.age)},
                               {"balance", kiln::Value(info.balance)},
                               {"job", kiln::Value(info.job)}});
    inner_->ReportEvent(name, params);
}

void AmplitudeAdderProps::ReportEventJson(const std::string& name, const std::string& paramsJson)
{
    if (inner_)
        inner_->ReportEventJson(name, paramsJson);
}

void AmplitudeAdderProps::SetUserProperties(const kiln::ValueMap& properties)
{
    if (inner_)
        inner_->SetUserProperties(properties);
}

kiln::Value ToValue(const CharacterSnapshot& character)
{
    kiln::ValueMap map{{"Number", kiln::Value(character.characterNumber)},
                       {"Age", kiln::Value(character.age)},
                       {"Balance", kiln::Value(static_cast<double>(character.balance))}};
    // An empty job leaves the key out, so a reader must test for "Job"; the property adder, by
    // contrast, sends an empty job as it is.
    if (!character.job.empty())
        map["Job"] = kiln::Value(character.job);
    return kiln::Value(std::move(map));
}

} // namespace Velmora::Statistics
