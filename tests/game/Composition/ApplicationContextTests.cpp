// The full game's application-scope objects over a scene context on the built bundle.
#include "game/FullVersion/ApplicationContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Required.h"
#include "game/Ads/Context.h"
#include "game/Ads/InterstitialAppResumeTrigger.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/Game/ApplicationContext.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/StockMarketScene/ApplicationContext.h"
#include "game/Text/TextContext.h"
#include "tests/game/BundleSceneTest.h"

namespace Velmora::FullVersion
{
namespace
{

// The objects under test are members rather than locals, because a failed ASSERT returns from the
// test body early and TearDown must still release them in the right order.
class FullVersionContextTest : public Testing::BundleSceneTest
{
protected:
    void TearDown() override
    {
        // The application context holds the scene context, so it goes first, and both go before
        // the base class takes down the scene they were built on.
        full.reset();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<ApplicationContext> full;
};

TEST_F(FullVersionContextTest, ItsObjectsWorkOverTheSceneContextsServices)
{
    scenes = SceneContext::Create(root, services);
    ASSERT_NE(scenes, nullptr);
    full = std::make_shared<ApplicationContext>(scenes, std::make_shared<ApplicationState>());

    EXPECT_EQ(full->sceneContext, scenes);
    EXPECT_EQ(full->GetApplicationContext(), services);
    EXPECT_EQ(full->GetTextContext(), services->text);
    ASSERT_NE(full->gameApplicationContext, nullptr);
    EXPECT_EQ(full->gameApplicationContext->GetTables(), services->settings);
    EXPECT_NE(full->gameApplicationContext->GetSettings(), nullptr);
    EXPECT_NE(full->adsContext, nullptr);
    EXPECT_NE(full->interstitialAppResumeTrigger, nullptr);
    // The screens' application-scope contexts, shared by every play-through of the run.
    ASSERT_NE(full->stockMarketSceneContext, nullptr);
    EXPECT_EQ(full->stockMarketSceneContext->application, services);
    EXPECT_EQ(full->stockMarketSceneContext->historyPool->GetPooledCount(), 0u);
    // 1500 is shown in thousands with its sign: 1500 / 1000 gives 1.5, hence "+1.5K".
    EXPECT_EQ(full->stockMarketSceneContext->signedCoinsFormatter(Coins(1500)), "+1.5K");
    EXPECT_NE(full->wishesSceneContext, nullptr);
    EXPECT_NE(full->balanceInfoSceneContext, nullptr);
    ASSERT_NE(full->itemsSceneContext, nullptr);
    EXPECT_EQ(full->itemsSceneContext->application, services);

    // The resume is sent twice, once with the trigger alive and once after the context is
    // released. A listener still registered at the second dispatch would be called on a destroyed
    // object.
    application->DispatchResume();
    // Gone with the context, the resume trigger no longer listens to the application.
    full.reset();
    application->DispatchResume();
    // A count of one means that the fixture's own pointer is the last one. A reference cycle or a
    // callback that still holds the scene context would leave it higher.
    EXPECT_EQ(scenes.use_count(), 1);
}

// What the application-scope objects require is refused by name before any of them is built.
TEST_F(FullVersionContextTest, AMissingRequiredServiceIsRefusedByName)
{
    struct Case
    {
        const char* service;
        // Both pointers come by reference so that a case can either clear the argument itself or
        // reach through it and clear a service. The lambdas capture nothing, which is what lets
        // them convert to a plain function pointer.
        void (*remove)(std::shared_ptr<SceneContext>&, std::shared_ptr<ApplicationState>&);
    };
    const Case cases[] = {
        {"scene context",
         [](std::shared_ptr<SceneContext>& made, std::shared_ptr<ApplicationState>&) { made = nullptr; }},
        {"application services", [](std::shared_ptr<SceneContext>& made, std::shared_ptr<ApplicationState>&)
         { made->applicationContext = nullptr; }},
        {"texts", [](std::shared_ptr<SceneContext>& made, std::shared_ptr<ApplicationState>&)
         { made->applicationContext->text = nullptr; }},
        {"tables", [](std::shared_ptr<SceneContext>& made, std::shared_ptr<ApplicationState>&)
         { made->applicationContext->settings = nullptr; }},
        {"application state",
         [](std::shared_ptr<SceneContext>&, std::shared_ptr<ApplicationState>& state) { state = nullptr; }},
    };
    // The scene context carries the fixture's own services object, so the "texts" and "tables"
    // cases clear members that the next turn needs as well. These copies are what the loop puts
    // back.
    const std::shared_ptr<TextContext> texts = services->text;
    const std::shared_ptr<SettingsContext> tables = services->settings;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.service);
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
        // A second pointer is handed to the case, so clearing it for "scene context" leaves the
        // fixture's own one as it was.
        std::shared_ptr<SceneContext> given = scenes;
        auto state = std::make_shared<ApplicationState>();
        test.remove(given, state);
        try
        {
            // When the constructor throws, the assignment does not take place, which is why the
            // pointer is still null after the catch.
            full = std::make_shared<ApplicationContext>(given, state);
            ADD_FAILURE() << "built without the " << test.service;
        }
        catch (const MissingService& missing)
        {
            EXPECT_EQ(std::string(missing.what()),
                      std::string("feature application context requires the service ") + test.service +
                          ", which the composition does not have");
        }
        EXPECT_EQ(full, nullptr);
        services->text = texts;
        services->settings = tables;
        scenes.reset();
    }
}

} // namespace
} // namespace Velmora::FullVersion
