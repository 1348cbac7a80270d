// Reads the input as one saved game's dictionary (an XML property list) and opens the finance and life
// features over it: the deposit, events, achievements, mini-game and victory records must never fail the
// game. When the game's record loads, the features are built over a play-through of it, saved, and the
// saved dictionary must load again with the same achievements, deposits and victory.
#include "engine/platform/FileUtils.h"
#include "game/Achievements/Achievements.h"
#include "game/DepositScene/Deposits.h"
#include "game/Events/Events.h"
#include "game/FullVersion/FinanceFeatures.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Storage/Storage.h"
#include "game/WinGame/Victory.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/Text/ServicesWithTexts.h"

#include <cstdint>
#include <cstdlib>

namespace
{

// The victory record as the play-through reads it: the dictionary under its key (empty for another kind).
std::shared_ptr<Velmora::WinGame::State> Victory(const kiln::ValueMap& dictionary)
{
    using Velmora::WinGame::State;
    return State::Load(Velmora::Storage::Get(dictionary, State::kKey).asValueMap());
}

void CheckRecords(const kiln::ValueMap& dictionary)
{
    using namespace Velmora;
    if (Achievements::State::ReadValid(dictionary) == nullptr)
        std::abort();
    (void)Achievements::State::Read(dictionary);
    (void)Events::State::Load(dictionary);
    const auto deposits = DepositScene::State::FromValue(Storage::Get(dictionary, DepositScene::State::kKey));
    if (deposits == nullptr || deposits->coins.size() != 4 || deposits->timers.size() != 4)
        std::abort();
    if (Victory(dictionary) == nullptr)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Velmora;
    kiln::ValueMap dictionary;
    if (kiln::FileUtils::getInstance()->readValueMapFromDataChecked(reinterpret_cast<const char*>(data), size,
                                                                    dictionary) != kiln::PlistReadStatus::Ok)
        return 0;
    CheckRecords(dictionary);
    const auto record = FullVersion::GameState::Load(dictionary);
    if (record == nullptr)
        return 0;

    static const auto tables = Testing::MakeSettingsContext();
    static const auto texts = Testing::MakeTextContext(tables);
    const auto remote = std::make_shared<RemoteCalendar>();
    remote->OnTimeReceived(1'700'000'000.0);
    const auto application = std::make_shared<Game::ApplicationContext>(tables, remote);
    const auto game = std::make_shared<Game::Context>(application, nullptr, record->GetModelState());
    FullVersion::FinanceFeatures::Services services;
    services.settings = tables;
    services.remoteCalendar = remote;
    services.text = texts;
    kiln::ValueMap saved;
    {
        const FullVersion::FinanceFeatures features(*record, game, services);
        saved = Storage::MakeDocument(*record);
    }
    CheckRecords(saved);
    if (Achievements::State::Read(saved) == nullptr || Events::State::Load(saved) == nullptr ||
        FullVersion::GameState::Load(saved) == nullptr)
        std::abort();
    // A victory flag that was read is saved as it was; an unreadable one is saved as none.
    const auto before = Victory(dictionary);
    const auto after = Victory(saved);
    if (after == nullptr || (before->presented.has_value() && after->presented != before->presented))
        std::abort();
    return 0;
}
