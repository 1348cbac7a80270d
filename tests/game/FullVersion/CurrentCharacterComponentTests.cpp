/*
 * Drives the component that passes a playthrough's portrait to the drawing component on the same
 * node. The fixture builds a model from the settings up to a live portrait value and draws through
 * a recording atlas, whose list of heads serves as the log of drawings. A test adds the drawer and
 * then the current-character component to a node and runs the load pass, which asks for the first
 * head. Later calls of SetHappiness add further heads, while changes in the model add none.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/2d/Sprite.h"
#include "framework/Kiln/Component.h"
#include "game/Character/CharacterAtlas.h"
#include "game/Character/CharacterComponent.h"
#include "game/FullVersion/CurrentCharacterComponent.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Settings.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/game/FullVersion/PortraitTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"

namespace Velmora::FullVersion
{
namespace
{

class CurrentCharacterComponentTest : public kiln::testing::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        node = kiln::Node::create();
        head = kiln::Sprite::create();
        head->setName("Head");
        node->addChild(head);
    }

    std::shared_ptr<Velmora::ApplicationContext> application = Testing::MakeApplicationContext();
    std::shared_ptr<Game::ApplicationContext> model =
        std::make_shared<Game::ApplicationContext>(application->settings, application->remoteCalendar);
    // Days and months count from zero, so the state starts on 1 January 2020.
    std::shared_ptr<Game::Context> game =
        std::make_shared<Game::Context>(model, nullptr, model->GetSettings()->CreateState(Date{0, 0, 2020}));
    std::shared_ptr<CharacterInfo> character =
        std::make_shared<CharacterInfo>(CharacterModel::Marcus, "Ada", "en");
    // Members are initialised in the order of their declaration. The portrait is built from the
    // character and from parts of the game, so it has to stay below both.
    std::shared_ptr<PortraitValue> portrait = std::make_shared<PortraitValue>(
        character, game->inventory, game->lifeTime, game->welfare, game->findings);
    std::shared_ptr<Testing::RecordingCharacterAtlas> atlas =
        std::make_shared<Testing::RecordingCharacterAtlas>();
    kiln::Node* node = nullptr;
    kiln::Sprite* head = nullptr;
};

TEST_F(CurrentCharacterComponentTest, TheDrawerShowsThePlayThroughsPortraitOnceLoaded)
{
    ASSERT_TRUE(node->addComponent(CharacterComponent::Create(atlas)));
    auto* current = CurrentCharacterComponent::Create(portrait);
    ASSERT_TRUE(node->addComponent(current));
    // Adding the components asks for nothing yet; the portrait is handed over in the load pass
    // below.
    EXPECT_TRUE(atlas->heads.empty());

    QethGames::Kiln::RunLoadPass(node);
    ASSERT_EQ(atlas->heads.size(), 1u);
    EXPECT_EQ(atlas->heads[0].model, CharacterModel::Marcus);
    EXPECT_EQ(atlas->heads[0].age, portrait->Get().age);
    EXPECT_DOUBLE_EQ(atlas->heads[0].happiness, portrait->Get().happiness);

    const double happiness = portrait->Get().happiness;
    // A new head is drawn with 30 less happiness, while model, age and clothes come from the
    // portrait already shown. The change must not reach the shared portrait value.
    current->SetHappiness(happiness - 30.0);
    ASSERT_EQ(atlas->heads.size(), 2u);
    EXPECT_DOUBLE_EQ(atlas->heads[1].happiness, happiness - 30.0);
    EXPECT_EQ(atlas->heads[1].model, CharacterModel::Marcus);
    EXPECT_EQ(atlas->heads[1].age, atlas->heads[0].age);
    EXPECT_DOUBLE_EQ(portrait->Get().happiness, happiness) << "the portrait value stays as it is";
    EXPECT_FALSE(atlas->heads[1].clothes.has_value()) << "no clothes item stays no clothes item";
}

TEST_F(CurrentCharacterComponentTest, ALoadedDrawingKeepsItsPortraitAndANewLayoutShowsTheNewOne)
{
    ASSERT_TRUE(node->addComponent(CharacterComponent::Create(atlas)));
    ASSERT_TRUE(node->addComponent(CurrentCharacterComponent::Create(portrait)));
    QethGames::Kiln::RunLoadPass(node);
    ASSERT_EQ(atlas->heads.size(), 1u);
    ASSERT_FALSE(atlas->heads[0].clothes.has_value());

    // The turn changes the shared portrait from no clothes to an item. The assertion before it
    // makes sure that the item cannot have been there from the start.
    game->turnPerformer->Perform("Clothes1");
    ASSERT_TRUE(portrait->Get().clothes.has_value());
    EXPECT_EQ(atlas->heads.size(), 1u) << "the drawing does not follow the portrait value";

    // The second layout draws through the same atlas, so its first head lands at index 1, behind
    // the one of the first layout.
    kiln::Node* again = kiln::Node::create();
    kiln::Sprite* otherHead = kiln::Sprite::create();
    otherHead->setName("Head");
    again->addChild(otherHead);
    ASSERT_TRUE(again->addComponent(CharacterComponent::Create(atlas)));
    auto* current = CurrentCharacterComponent::Create(portrait);
    ASSERT_TRUE(again->addComponent(current));
    QethGames::Kiln::RunLoadPass(again);
    ASSERT_EQ(atlas->heads.size(), 2u);
    ASSERT_TRUE(atlas->heads[1].clothes.has_value());
    EXPECT_EQ(atlas->heads[1].clothes->item, "Clothes1");

    current->SetHappiness(100.0);
    ASSERT_EQ(atlas->heads.size(), 3u);
    EXPECT_EQ(atlas->heads[2].clothes, atlas->heads[1].clothes) << "the clothes stay";
    EXPECT_DOUBLE_EQ(atlas->heads[2].happiness, 100.0);
}

TEST_F(CurrentCharacterComponentTest, ANodeWithoutADrawerGetsNoPortraitAndNothingFails)
{
    auto* current = CurrentCharacterComponent::Create(portrait);
    ASSERT_TRUE(node->addComponent(current));
    QethGames::Kiln::RunLoadPass(node);
    // With no drawer beside it the component has nothing to pass the happiness to, and both the
    // load and this call must get by without one.
    current->SetHappiness(50.0);
    EXPECT_TRUE(atlas->heads.empty());
    EXPECT_EQ(CurrentCharacterComponent::Create(nullptr), nullptr);
}

} // namespace
} // namespace Velmora::FullVersion
