// Reads a game model's saved record from the input, builds the play-through from it, lives a few
// months and saves it again.
#include "game/Game/BusinessManager.h"

#include "fuzz/support/ValueFromBytes.h"
#include "game/Application/ApplicationContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Loop.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"
#include "game/Storage/Storage.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

namespace
{

using Velmora::Fuzz::ByteReader;

// Top-level keys the input may overwrite, picked by a byte modulo the 20 entries: byte 27 gives
// index 7, "Balance". Adding or reordering entries changes what existing inputs mean.
const char* const kKeys[] = {"GarageKey",
                             "CharactersKey",
                             "InvestitionKey",
                             "CurrentDate",
                             "StartDate",
                             "Age",
                             "Life",
                             "Balance",
                             "Health",
                             "Happiness",
                             "JobUnfulfilledPeriodsCount",
                             "Items",
                             "ItemsStatistics",
                             "TowerItemsKey",
                             "Experience",
                             "GameOver",
                             "FindingsKey",
                             "StorylineCompletedKey",
                             "BusinessDictKey",
                             "TransportItemsKey"};
// Serves both as keys of nested maps and as string values, so nested records can hold names in
// either place.
const char* const kNames[] = {"GName",      "GLevel",    "GGain",  "GStatus", "GSelect",     "DayIndex",
                              "MonthIndex", "YearIndex", "Job1.1", "Food1",   "Collection1", "Character1"};

kiln::Value MakeValue(ByteReader& in, int depth);

// One byte modulo 7 picks the type, and the bytes after it give the content. Case 5 stores a
// number as text, and the default leaves an empty value, so readers also meet the wrong type for a
// key.
kiln::Value MakeScalar(ByteReader& in)
{
    switch (in.Byte() % 7)
    {
    case 0:
        return kiln::Value(in.Scalar<int>());
    case 1:
        return kiln::Value(in.Scalar<long long>());
    case 2:
        return kiln::Value(in.Scalar<double>());
    case 3:
        return kiln::Value((in.Byte() & 1) != 0);
    case 4:
        return kiln::Value(kNames[in.Byte() % std::size(kNames)]);
    case 5:
        return kiln::Value(std::to_string(in.Scalar<int>()));
    default:
        return kiln::Value();
    }
}

// Builds a scalar, a vector or a map. Containers occur only at depths 0 to 2, which bounds the
// recursion. Bytes 1 and 14 give a vector of up to 14 % 12 = 2 elements, each made at depth 1.
kiln::Value MakeValue(ByteReader& in, int depth)
{
    const int kind = in.Byte() % 4;
    if (depth > 2 || kind == 0)
        return MakeScalar(in);
    const int count = in.Byte() % 12;
    if (kind == 1)
    {
        kiln::ValueVector vector;
        for (int i = 0; i < count && !in.AtEnd(); ++i)
            vector.push_back(MakeValue(in, depth + 1));
        return kiln::Value(std::move(vector));
    }
    kiln::ValueMap map;
    // A name drawn twice keeps the later value, so the map may end up smaller than count.
    for (int i = 0; i < count && !in.AtEnd(); ++i)
        map[kNames[in.Byte() % std::size(kNames)]] = MakeValue(in, depth + 1);
    return kiln::Value(std::move(map));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Velmora;
    ByteReader in(data, size);
    // Start from a readable record and let the input replace keys with anything.
    kiln::ValueMap document;
    Game::State(Date{0, 0, 2025}, 17, 1000, 1032.0).Save(document);
    // The right side of an assignment is evaluated first, so the value's bytes come before the
    // key's. Bytes 0, 3, 1, 27 set "Balance" to true: scalar, case 3, odd byte, index 7.
    while (!in.AtEnd())
        document[kKeys[in.Byte() % std::size(kKeys)]] = MakeValue(in, 0);

    const std::shared_ptr<Game::State> state = Game::State::Load(document);
    if (state == nullptr)
        return 0;
    // Built once and shared by all later inputs; only the state and its context are new each time.
    static const auto application = []
    {
        auto services = std::make_shared<ApplicationContext>(std::make_shared<SettingsContext>(),
                                                             std::make_shared<RemoteCalendar>());
        return std::make_shared<Game::ApplicationContext>(services->settings, services->remoteCalendar);
    }();
    {
        Game::Context context(application, nullptr, state);
        // The limit of 400 ticks keeps one input's run finite, and a finished game stops it
        // sooner. The month skip after it runs in both cases.
        for (int day = 0; day < 400 && !context.loop->IsFinished(); ++day)
            context.loop->Tick();
        context.loop->SkipMonths(2);
    }
    kiln::ValueMap saved;
    Storage::WriteState(*state, saved);
    return Game::State::Load(saved) == nullptr ? 1 : 0;
}
