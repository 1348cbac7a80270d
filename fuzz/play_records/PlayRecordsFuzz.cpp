// Reads arbitrary bytes as a play-through's dictionary (a property list) and opens the journal, mail and
// quest records from it; each builds what it can and saves again.
#include "engine/platform/DictMaker.h"
#include "game/Journal/Journal.h"
#include "game/Journal/State.h"
#include "game/Mail/Context.h"
#include "game/QuestDialog/State.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<char> buffer(data, data + size);
    kiln::DictMaker maker;
    maker.setResultType(kiln::DictMaker::ResultDictionary);
    kiln::xsxml::parse_error error;
    if (!maker.parse(buffer.data(), buffer.size(), &error))
        return 0;
    const kiln::ValueMap& game = maker.rootMap();

    const auto journalState = Velmora::Journal::State::Load(game);
    if (journalState == nullptr)
        std::abort();
    Velmora::Journal::Journal journal(Velmora::Journal::LoadEntries(*journalState));
    journalState->entries = Velmora::Journal::SaveEntries(*journal.GetList());
    if (Velmora::Journal::LoadEntries(*journalState).size() != journalState->entries.size())
        std::abort();

    Velmora::Mail::Context mail(nullptr, Velmora::Mail::State::LoadFrom(game));
    mail.ConsumeFirst();
    mail.UpdateState();

    const auto quests = Velmora::QuestDialog::State::Load(game);
    kiln::ValueMap saved;
    quests->Save(saved);
    if (Velmora::QuestDialog::State::Load(saved)->completed != quests->completed)
        std::abort();
    return 0;
}
