// The info screen on the bundle's layout: the start page built first with its tab selected, pages built
// as they come near and dropped as they go far, a tab that scrolls to its page, and a missing layout.
#include "game/InfoScene/LayerFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/ButtonsGroupComponent.h"
#include "game/Kiln/PageView.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/BundleSceneTest.h"

namespace Velmora::InfoScene
{
namespace
{

// Opens the screen over a page builder that notes each page number in built, so the tests can tell
// when a page was made and how often.
class InfoScreenTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        services->text->SetLanguage("");
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
        factory = std::make_shared<LayerFactory>(
            [this](int page, const kiln::Vec2& size) -> kiln::Node*
            {
                built.push_back(page);
                kiln::Node* content = kiln::Node::create();
                content->setName("Content" + std::to_string(page));
                content->setContentSize(kiln::Size(size.x, size.y));
                return content;
            },
            scenes->nodeLoader);
    }

    void TearDown() override
    {
        // The screen goes before the factory and the scenes, so no page is asked for while they
        // are being released.
        if (screen != nullptr)
            screen->removeFromParent();
        factory.reset();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    void Open(int page)
    {
        screen = factory->Create(page, kiln::Vec2(414.0f, 896.0f));
        ASSERT_NE(screen, nullptr);
        root->addChild(screen);
        pages = dynamic_cast<Kiln::PageView*>(QethGames::Kiln::FindNode(screen, "PageView"));
        ASSERT_NE(pages, nullptr);
        // A short run lets the page view settle before a test looks at it.
        Run(0.1f);
    }

    // Empty both when the tabs have no group component and when none of them is selected, so
    // comparing with a number fails in either case.
    std::optional<int> SelectedTab() const
    {
        auto* tabs = QethGames::Kiln::GetComponent<Kiln::ButtonsGroupComponent>(
            QethGames::Kiln::FindNode(screen, "ButtonsPanel"));
        return tabs != nullptr ? tabs->GetSelected() : std::nullopt;
    }

    void TapTab(int index)
    {
        std::vector<kiln::Node*> tabs;
        (void)QethGames::Kiln::FindNodes(screen, "SectionButton", tabs);
        // The three tabs share one name, and the order in which they are found is taken as the
        // page order.
        ASSERT_EQ(tabs.size(), 3u);
        kiln::Node* tab = tabs[static_cast<std::size_t>(index)];
        const kiln::Size size = tab->getContentSize();
        tap(tab->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<LayerFactory> factory;
    std::vector<int> built;
    kiln::Node* screen = nullptr;
    Kiln::PageView* pages = nullptr;
};

TEST_F(InfoScreenTest, TheStartPageComesFirstWithItsTabAndItsNeighboursOnlyWhenSeen)
{
    Open(1);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    // The whole list is compared, so a neighbour built early or a start page built twice would
    // fail.
    EXPECT_EQ(built, std::vector<int>{1}) << "only the start page is built at once";
    EXPECT_TRUE(pages->IsFilled(1));
    EXPECT_FALSE(pages->IsFilled(0));
    EXPECT_FALSE(pages->IsFilled(2));
    EXPECT_EQ(SelectedTab(), 1);
}

TEST_F(InfoScreenTest, ATabScrollsToItsPageWhichIsBuiltThenAndTheFarPageGoes)
{
    Open(0);
    EXPECT_EQ(SelectedTab(), 0);
    TapTab(2);
    // Looks in the middle of the scroll: 0.1 seconds are too short for the turn to end, and the 2
    // seconds after it are enough.
    Run(0.1f);
    EXPECT_NE(pages->getCurrentPageIndex(), 2) << "the page turns with animation, not at once";
    Run(2.0f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_EQ(SelectedTab(), 2);
    EXPECT_TRUE(pages->IsFilled(2));
    EXPECT_FALSE(pages->IsFilled(0)) << "two pages away: dropped";

    // Back to the first page: built again as it comes into view.
    const std::size_t before = built.size();
    // The way back passes the middle page, which may be built again too, so the test asks only for
    // more builds than before and for page 0 as the last of them.
    TapTab(0);
    Run(2.0f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_TRUE(pages->IsFilled(0));
    EXPECT_GT(built.size(), before);
    EXPECT_EQ(built.back(), 0);
}

TEST_F(InfoScreenTest, AStartPageOutsideThePagesIsClampedAndAMissingLayoutGivesNull)
{
    // The pages are numbered 0 to 2, so 7 becomes 2.
    Open(7);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_EQ(SelectedTab(), 2);

    kiln::ScopedLogCapture capture;
    // The builder is a valid callback, so it is the null loader that gives the null screen and the
    // logged line.
    const LayerFactory none([](int, const kiln::Vec2&) -> kiln::Node* { return nullptr; }, nullptr);
    EXPECT_EQ(none.Create(0, kiln::Vec2(414.0f, 896.0f)), nullptr);
    EXPECT_TRUE(capture.contains("INFOSCENE: the info screen has no loader"));
}

} // namespace
} // namespace Velmora::InfoScene
