// The rate-app record as a play-through opens and saves it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/MiniGames/MiniGamesFeatures.h"
#include "game/RateApp/RateApp.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Storage.h"
#include "game/StoreScene/Product.h"
#include "game/StoreScene/Store.h"
#include "tests/game/Text/ServicesWithTexts.h"

namespace Velmora::FullVersion
{
namespace
{

// The services of a play-through over the model alone.
std::shared_ptr<Velmora::ApplicationContext> Services()
{
    // The tables are the built-in ones, made anew for each call.
    return Testing::MakeServicesWithTexts(std::make_shared<SettingsContext>(Settings::kBuiltIn), nullptr);
}

// Makes a new play-through with a fixed character and date. The factory lives only for this call,
// while the game is shared with the caller, which checks it for null.
std::shared_ptr<GameState> NewGame(const Game::ApplicationContext& model)
{
    const GameFactory factory(model.GetSettings(), nullptr, {});
    GameSettings settings;
    settings.model = CharacterModel::Marcus;
    settings.name = "Ada Ash";
    settings.nameLanguage = "en";
    return factory.Create(1, settings, Date{4, 0, 2000});
}

TEST(RateAppFeatures, ARecordOpensItsRulesUnlessNeverToAskAgainAndADamagedOneStartsOver)
{
    // A None status means that the key is left out of the record. A null savedStatus means that
    // the key must be missing after saving.
    struct Case
    {
        const char* name;
        kiln::Value status;
        bool built;
        const char* savedStatus;
    };
    const Case cases[] = {
        {"fresh", kiln::Value(), true, nullptr},
        {"liked", kiln::Value("UserLikeApplication"), true, "UserLikeApplication"},
        {"never again", kiln::Value("DontAskAnymore"), false, "DontAskAnymore"},
        {"damaged", kiln::Value("Later"), true, nullptr},
    };
    const std::shared_ptr<Velmora::ApplicationContext> services = Services();
    const auto model =
        std::make_shared<Game::ApplicationContext>(services->settings, std::make_shared<RemoteCalendar>());
    // Each row gets its own game, so a status put into one record cannot reach the next; the model
    // and the services are shared.
    for (const Case& c : cases)
    {
        const std::shared_ptr<GameState> game = NewGame(*model);
        ASSERT_NE(game, nullptr);
        // The kept record is the stored document that the features open from, so it is filled
        // before they are built.
        const std::shared_ptr<Storage::KeptRecord> kept = game->GetKeptRecord("RateApp");
        ASSERT_NE(kept, nullptr);
        if (c.status.getType() != kiln::Value::None)
            kept->document["Status"] = c.status;
        // Given to each row, so that a record which starts over can be told by the loss of its
        // 5.0.
        kept->document["NextTimeKey"] = kiln::Value(5.0);
        // Declared outside the block because it is read after the features are gone.
        kiln::ValueMap saved;
        {
            MiniGamesFeatures::Services inputs;
            inputs.application = services;
            inputs.game = std::make_shared<Game::Context>(model, nullptr, game->GetModelState());
            inputs.store = std::make_shared<StoreScene::Store>(nullptr, std::vector<StoreScene::Product>{});
            const MiniGamesFeatures features(*game, inputs);
            EXPECT_EQ(features.rateApp != nullptr, c.built) << c.name;
            // The document is made while the features still exist, so that a built rate-app part
            // can add its current state to the save.
            saved = Storage::MakeDocument(*game);
        }
        const kiln::Value& record = Storage::Get(saved, "RateApp");
        // The mask reduces the type to its kind before the comparison. The record must be saved as
        // a map even in the "never again" row, where no rules are built: its status and time have
        // to come through unchanged.
        ASSERT_EQ(record.getType() & kiln::Value::KindMask, kiln::Value::Map) << c.name;
        const kiln::Value& status = Storage::Get(record.asValueMap(), "Status");
        // The damaged status "Later" is not written back: the key is absent, as in a fresh record.
        if (c.savedStatus == nullptr)
            EXPECT_EQ(status.getType(), kiln::Value::None) << c.name;
        else
            EXPECT_EQ(status.asString(), c.savedStatus) << c.name;
        // A damaged record loses its time too: the dialog may be offered at once.
        const double time = std::string(c.name) == "damaged" ? 0.0 : 5.0;
        EXPECT_EQ(Storage::Get(record.asValueMap(), "NextTimeKey").asDouble(), time) << c.name;
    }
}

} // namespace
} // namespace Velmora::FullVersion
