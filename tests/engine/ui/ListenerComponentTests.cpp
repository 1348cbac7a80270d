/*
 * Checks how a ListenerComponent on a node turns ended touches into calls of its link handler. The
 * fixture places a 100 by 20 node at (50, 100) in a 480 by 320 view, and the tests pass touches
 * straight to onTouchesEnded, with no dispatcher between. Every handler call lands in one vector,
 * which the tests read as the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Touch.h"
#include "engine/ui/RichTextLinks.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace kiln::ui
{
namespace
{

class ListenerComponentTest : public testing::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        attachView(480, 320);
        node = RefPtr<Node>(Node::create());
        node->setContentSize(Size(100, 20));
        node->setPosition(Vec2(50, 100));
        component = ListenerComponent::create(node, "https://example.test/",
                                              [this](std::string_view url) { opened.emplace_back(url); });
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an
        // unattached component.
        ASSERT_TRUE(node->addComponent(component));
    }

    // A touch at a point of the scene (y up), as the view reports it (y down).
    RefPtr<Touch> touchAt(float x, float y)
    {
        auto touch = RefPtr<Touch>::adopt(new Touch());
        // The 320 must equal the view height given to attachView: a scene y of 110 is reported as
        // 210.
        touch->setTouchInfo(0, x, 320.f - y);
        return touch;
    }

    RefPtr<Node> node;
    ListenerComponent* component = nullptr;
    std::vector<std::string> opened;
};

TEST_F(ListenerComponentTest, TouchesEndingInsideTheNodeOpenTheLink)
{
    EXPECT_EQ(component->getName(), ListenerComponent::COMPONENT_NAME);
    // The node spans x 50 to 150, so 50 lies on its edge and 151 just past it.
    RefPtr<Touch> inside = touchAt(60, 110);
    RefPtr<Touch> border = touchAt(50, 105);
    RefPtr<Touch> outside = touchAt(151, 110);
    component->onTouchesEnded({inside.get()}, nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.test/"});
    component->onTouchesEnded({outside.get()}, nullptr);
    EXPECT_EQ(opened.size(), 1u);
    // The count goes from 1 to 3, as the outside touch adds nothing.
    component->onTouchesEnded({inside.get(), border.get(), outside.get()}, nullptr);
    EXPECT_EQ(opened.size(), 3u) << "each qualifying touch calls once, the border counts";
}

TEST_F(ListenerComponentTest, AComponentWithoutHandlerDoesNothing)
{
    auto* silent = ListenerComponent::create(node, "", nullptr);
    RefPtr<Touch> inside = touchAt(60, 110);
    silent->onTouchesEnded({inside.get()}, nullptr);
    EXPECT_TRUE(opened.empty());
}

} // namespace
} // namespace kiln::ui
