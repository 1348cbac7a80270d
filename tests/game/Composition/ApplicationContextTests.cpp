// The full game's application-scope objects over a scene context on the built bundle.
#include "game/FullVersion/ApplicationContext.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/Ads/Context.h"
#include "game/Ads/InterstitialAppResumeTrigger.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/Game/ApplicationContext.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/SceneContext/SceneContext.h"
#include "game/StockMarketScene/ApplicationContext.h"
#include "tests/game/BundleSceneTest.h"

namespace Velmora::FullVersion
{
namespace
{

class FullVersionContextTest : public Testing::BundleSceneTest
{
protected:
    void TearDown() override
    {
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
    EXPECT_EQ(full->stockMarketSceneContext->signedCoinsFormatter(Coins(1500)), "+1.5K");
    EXPECT_NE(full->wishesSceneContext, nullptr);
    EXPECT_NE(full->balanceInfoSceneContext, nullptr);
    ASSERT_NE(full->itemsSceneContext, nullptr);
    EXPECT_EQ(full->itemsSceneContext->application, services);

    application->DispatchResume();
    // Gone with the context, the resume trigger no longer listens to the application.
    full.reset();
    application->DispatchResume();
    EXPECT_EQ(scenes.use_count(), 1);
}

TEST_F(FullVersionContextTest, WithoutASceneContextThereAreNoServicesToHandOut)
{
    full = std::make_shared<ApplicationContext>(nullptr, std::make_shared<ApplicationState>());
    EXPECT_EQ(full->GetApplicationContext(), nullptr);
    EXPECT_EQ(full->GetTextContext(), nullptr);
    EXPECT_NE(full->adsContext, nullptr);
    EXPECT_EQ(full->itemsSceneContext, nullptr) << "no tables, no items screen";
    ASSERT_NE(full->stockMarketSceneContext, nullptr);
    EXPECT_EQ(full->stockMarketSceneContext->coinsFormatter(Coins(1500)), "1500");
}

} // namespace
} // namespace Velmora::FullVersion
