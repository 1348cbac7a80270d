// The view's maths and touch bookkeeping: each resolution policy, viewport and scissor between points and
// pixels, and platform touches turned into touch events up to the touch limit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/2d/Camera.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/renderer/Renderer.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

// Each row gives a frame, a design size and the results expected from the policy. With a 2000 x
// 1000 frame and a 1000 x 1000 design, policy 1 takes the larger scale 2, so its viewport is 2000
// x 2000 starting at y -500, and 500 design points stay visible from y 250. Policy 2 takes the
// smaller scale 1 and centres a 1000 pixel viewport at x 500.
TEST_F(DirectorTest, EveryResolutionPolicyMapsTheDesignOntoTheFrame)
{
    struct Case
    {
        // A plain int, so the table can also pass 5 and 9, which stretch both axes independently
        // just as 0 does.
        int policy;
        Size frame;
        Size design;
        float scaleX, scaleY;
        // Policies 3 and 4 keep one design side and recompute the other. Policy 3 scales by
        // height, so a 1001 pixel wide frame at scale 1 widens the design from 1000 to 1001.
        // Policy 4 scales by width and gets a height of ceil(2688 / 0.76667) = 3507.
        Size designAfter;
        Rect viewport;
        Size visibleSize;
        Vec2 visibleOrigin;
    };
    const float fixedWidth = 1242.0f / 1620.0f;
    const Case cases[] = {
        {0, {2000, 1000}, {1000, 1000}, 2, 1, {1000, 1000}, {0, 0, 2000, 1000}, {1000, 1000}, {0, 0}},
        {1, {2000, 1000}, {1000, 1000}, 2, 2, {1000, 1000}, {0, -500, 2000, 2000}, {1000, 500}, {0, 250}},
        {2, {2000, 1000}, {1000, 1000}, 1, 1, {1000, 1000}, {500, 0, 1000, 1000}, {1000, 1000}, {0, 0}},
        {3, {2000, 1000}, {1000, 500}, 2, 2, {1000, 500}, {0, 0, 2000, 1000}, {1000, 500}, {0, 0}},
        {3, {1001, 1000}, {1000, 1000}, 1, 1, {1001, 1000}, {0, 0, 1001, 1000}, {1001, 1000}, {0, 0}},
        {4,
         {1242, 2688},
         {1620, 2000},
         fixedWidth,
         fixedWidth,
         {1620, 3507},
         {0, (2688 - 3507 * fixedWidth) / 2, 1242, 3507 * fixedWidth},
         {1620, 3507},
         {0, 0}},
        {5, {2000, 1000}, {1000, 1000}, 2, 1, {1000, 1000}, {0, 0, 2000, 1000}, {1000, 1000}, {0, 0}},
        {9, {2000, 1000}, {1000, 1000}, 2, 1, {1000, 1000}, {0, 0, 2000, 1000}, {1000, 1000}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("policy " + std::to_string(c.policy) + ", frame width " + std::to_string(c.frame.width));
        // adopt takes over the reference that new created, so the view goes away at the end of the
        // iteration unless something else still holds it.
        auto glView = RefPtr<GLView>::adopt(new GLView());
        Director* director = Director::getInstance();
        // The director must know the view before the design size is set, because the window size
        // checked below is passed on from there.
        director->setGLView(glView.get());
        glView->setFrameSize(c.frame.width, c.frame.height);
        glView->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_FLOAT_EQ(glView->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(glView->getScaleY(), c.scaleY);
        EXPECT_EQ(glView->getDesignResolutionSize(), c.designAfter);
        // The viewport is compared with a tolerance because policy 4 multiplies 3507 by a rounded
        // scale.
        EXPECT_NEAR(glView->getViewportRect().origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(glView->getViewportRect().origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(glView->getViewportRect().size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(glView->getViewportRect().size.height, c.viewport.size.height, 1e-3);
        EXPECT_EQ(glView->getVisibleSize(), c.visibleSize);
        EXPECT_EQ(glView->getVisibleOrigin(), c.visibleOrigin);
        // The base view knows no insets, so its safe area is simply the visible rect.
        EXPECT_EQ(glView->getSafeAreaRect(), Rect(c.visibleOrigin, c.visibleSize));
        EXPECT_EQ(director->getWinSize(), c.designAfter) << "the window size follows the design size";
        // Detached before the local reference is dropped, so the next row starts with a director
        // that has no view.
        director->setGLView(nullptr);
    }
}

// The exact height would be 3506.087 design points. Cut to 3506 it would cover 2687.93 pixels and
// fall short of the frame; rounded up to 3507 it covers 2688.7, and the surplus of 0.7 is split
// between top and bottom, hence the origin of -0.35.
TEST_F(DirectorTest, TheGameResolutionMatchesThePhone)
{
    auto glView = RefPtr<GLView>::adopt(new GLView());
    glView->setFrameSize(1242, 2688);
    glView->setDesignResolutionSize(1620, 2000, static_cast<int>(ResolutionPolicy::FIXED_WIDTH));
    EXPECT_EQ(glView->getScaleX(), 0.76666665f);
    EXPECT_EQ(glView->getDesignResolutionSize().height, 3507.0f) << "ceil(3506.087)";
    EXPECT_NEAR(glView->getViewportRect().origin.y, -0.35f, 1e-3);
    EXPECT_NEAR(glView->getViewportRect().size.height, 2688.7f, 1e-3);
}

TEST_F(DirectorTest, UnusableSizesChangeNothing)
{
    auto glView = RefPtr<GLView>::adopt(new GLView());
    glView->setFrameSize(800, 600);
    EXPECT_EQ(glView->getDesignResolutionSize(), Size(800, 600)) << "the first frame size is the design size";
    glView->setDesignResolutionSize(400, 300, 0);
    // Doubling the frame does not touch the scales; they would be 4 if the policy were applied
    // again. A caller that resizes the frame has to set the design size again to get new scales.
    glView->setFrameSize(1600, 1200);
    EXPECT_EQ(glView->getDesignResolutionSize(), Size(400, 300)) << "a later frame size keeps the design";
    EXPECT_EQ(glView->getScaleX(), 2.0f) << "nothing is recomputed";

    // Policy 2 differs from the current 0, so the getter reveals whether the call returned before
    // storing anything.
    glView->setDesignResolutionSize(0, 300, 2);
    EXPECT_EQ(glView->getResolutionPolicy(), 0) << "a zero side is ignored";
    glView->setDesignResolutionSize(-400, 300, 2);
    EXPECT_EQ(glView->getScaleX(), 2.0f) << "a negative side keeps scales and viewport";
    // Still the size of the first frame, 800 x 600, although the frame is now 1600 x 1200.
    EXPECT_EQ(glView->getViewportRect(), Rect(0, 0, 800, 600));
}

TEST_F(DirectorTest, ViewportAndScissorGoFromPointsToPixels)
{
    Director* director = startDirector();
    view->setFrameSize(2000, 1000);
    view->setDesignResolutionSize(1000, 1000, static_cast<int>(ResolutionPolicy::COVER)); // scale 2, vy -500

    // x is 10.6 x 2 = 21.2, cut to 21. The sizes are scaled but not shifted by the viewport
    // origin, giving 200 x 100.
    view->setViewPortInPoints(10.6f, 20.2f, 100, 50);
    const Viewport& viewport = Camera::getDefaultViewport();
    EXPECT_EQ(viewport.left, 21);
    EXPECT_EQ(viewport.bottom, -459) << "int(20.2 x 2 - 500), toward zero";
    EXPECT_EQ(viewport.width, 200u);
    EXPECT_EQ(viewport.height, 100u);
    // The viewport sizes are unsigned, and C++ leaves the conversion of a negative or NaN float to
    // unsigned undefined, so the clamp has to come before the cast.
    view->setViewPortInPoints(0, 0, -5, NAN);
    EXPECT_EQ(Camera::getDefaultViewport().width, 0u) << "negative and NaN sizes saturate at 0";
    EXPECT_EQ(Camera::getDefaultViewport().height, 0u);

    view->setScissorInPoints(10.6f, 20.2f, 100, 50);
    const Renderer::ScissorRect& scissor = director->getRenderer()->getScissorRect();
    EXPECT_EQ(scissor.x, 21.0f);
    EXPECT_EQ(scissor.y, -459.0f);
    EXPECT_EQ(scissor.width, 200.0f);
    EXPECT_EQ(scissor.height, 100.0f);
    // Reading back inverts the stored whole pixels and not the original input: 21 / 2 = 10.5 and
    // (-459 + 500) / 2 = 20.5.
    EXPECT_EQ(view->getScissorRect(), Rect(10.5f, 20.5f, 100, 50)) << "back in points, after truncation";

    EXPECT_FALSE(view->isScissorEnabled());
    director->getRenderer()->setScissorTest(true);
    EXPECT_TRUE(view->isScissorEnabled());

    // Now the viewport starts at 0, so 20.2 x 2 = 40.4 is cut down to 40 and reads back as 20.
    // Above, the same y gave 20.5 because cutting a negative value toward zero moves it up.
    view->setDesignResolutionSize(1000, 500, static_cast<int>(ResolutionPolicy::STRETCH)); // scales 2, 2
    view->setScissorInPoints(10.6f, 20.2f, 100, 50);
    EXPECT_EQ(view->getScissorRect(), Rect(10.5f, 20, 100, 50));
    EXPECT_EQ(director->getRenderer()->getScissorRect().x, 21.0f);
    EXPECT_EQ(director->getRenderer()->getScissorRect().y, 40.0f);
}

// Records every touch event the dispatcher delivers.
class ViewTouchTest : public DirectorTest
{
protected:
    // One entry per callback. The vectors run in parallel: index i describes the same touch in
    // each. Values are copied out because the touch object may be gone once the callback has
    // returned.
    struct Delivery
    {
        std::string code;
        std::vector<int> ids;
        std::vector<Vec2> points;
        std::vector<float> forces;
        std::vector<float> maxForces;
    };

    void SetUp() override
    {
        DirectorTest::SetUp();
        Director* director = startDirector();
        // Scale 2 with the viewport 100 pixels in: design points are (pixels - (100, 0)) / 2.
        view->setFrameSize(1200, 1000);
        // FIT takes the smaller of 1200 / 500 = 2.4 and 1000 / 500 = 2, so the viewport is 1000
        // pixels wide and 200 pixels are left over, half of them on the left.
        view->setDesignResolutionSize(500, 500, static_cast<int>(ResolutionPolicy::FIT));
        auto* listener = EventListenerTouchAllAtOnce::create();
        const auto record = [this](const char* code)
        {
            return [this, code](const std::vector<Touch*>& touches, Event*)
            {
                Delivery delivery{code, {}, {}, {}, {}};
                for (Touch* touch : touches)
                {
                    delivery.ids.push_back(touch->getId());
                    delivery.points.push_back(touch->getLocationInView());
                    delivery.forces.push_back(touch->getCurrentForce());
                    delivery.maxForces.push_back(touch->getMaxForce());
                    if (keepTouches)
                    {
                        // The listener takes its own reference, which keeps the touch readable
                        // after the view lets go of it. TearDown gives it back.
                        touch->retain();
                        kept.push_back(touch);
                    }
                }
                deliveries.push_back(delivery);
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesMoved = record("moved");
        listener->onTouchesEnded = record("ended");
        listener->onTouchesCancelled = record("cancelled");
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    void TearDown() override
    {
        // The kept references are released before the base fixture shuts the engine down.
        for (Touch* touch : kept)
            touch->release();
        DirectorTest::TearDown();
    }

    // Starts the given touches in one call and at one point. The default (300, 200) is (100, 100)
    // in design points.
    void begin(std::vector<intptr_t> ids, float x = 300, float y = 200)
    {
        const std::vector<float> xs(ids.size(), x);
        const std::vector<float> ys(ids.size(), y);
        view->handleTouchesBegin(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
    }
    // Ends or cancels the touches at pixel (500, 600), which is ((500 - 100) / 2, 600 / 2) = (200,
    // 300) in design points.
    void end(std::vector<intptr_t> ids, bool cancel = false)
    {
        const std::vector<float> xs(ids.size(), 500);
        const std::vector<float> ys(ids.size(), 600);
        if (cancel)
            view->handleTouchesCancel(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
        else
            view->handleTouchesEnd(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
    }

    std::vector<Delivery> deliveries;
    // Set around begin so that the later callbacks for the same touch do not retain it a second
    // time.
    bool keepTouches = false;
    std::vector<Touch*> kept;
};

TEST_F(ViewTouchTest, TouchesTakeTheLowestFreeSlotUpToFifteen)
{
    std::vector<intptr_t> sixteen;
    // The platform ids are large, pointer-like values, to show that the ids delivered are slot
    // numbers and not the ids passed in.
    for (intptr_t i = 0; i < 16; ++i)
        sixteen.push_back(0x1000 + i);
    begin(sixteen);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].code, "began");
    EXPECT_EQ(deliveries[0].ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}))
        << "the sixteenth touch gets no slot";
    EXPECT_EQ(deliveries[0].points[0], Vec2(100, 100));

    end({0x100f});
    EXPECT_EQ(deliveries.size(), 1u) << "the touch without a slot never entered the bookkeeping";

    // The delivered order follows the order of the call, 3 before 0, and not the order of the
    // slots.
    end({0x1003, 0x1000});
    EXPECT_EQ(deliveries.back().code, "ended");
    EXPECT_EQ(deliveries.back().ids, (std::vector<int>{3, 0}));
    // Two slots are free for three touches, so 0x2002 is dropped and the event carries the other
    // two.
    begin({0x2000, 0x2001, 0x2002});
    EXPECT_EQ(deliveries.back().ids, (std::vector<int>{0, 3})) << "freed slots are reused lowest first";

    // The count stays at three: the first begin, the end and the second begin. A call that leaves
    // no touch to report sends no event at all.
    begin({0x2000});
    EXPECT_EQ(deliveries.size(), 3u) << "a touch that began already does not begin again";
}

TEST_F(ViewTouchTest, MovesKeepThePreviousPointAndTheForce)
{
    begin({7, 8});
    // Id 7 holds slot 0 and id 8 slot 1, so naming 8 first must give the ids 1, 0. Id 99 never
    // began. For id 8 the point is ((140 - 100) / 2, 60 / 2) = (20, 30).
    const intptr_t ids[] = {8, 7, 99};
    const float xs[] = {140, 120, 0};
    const float ys[] = {60, 40, 0};
    const float forces[] = {0.5f, 0.25f, 1};
    const float maxForces[] = {6, 6, 6};
    view->handleTouchesMove(3, ids, xs, ys, forces, maxForces);
    ASSERT_EQ(deliveries.size(), 2u);
    const Delivery& moved = deliveries[1];
    EXPECT_EQ(moved.code, "moved");
    EXPECT_EQ(moved.ids, (std::vector<int>{1, 0})) << "an unknown id is skipped";
    EXPECT_EQ(moved.points, (std::vector<Vec2>{Vec2(20, 30), Vec2(10, 20)}));
    EXPECT_EQ(moved.forces, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(moved.maxForces, (std::vector<float>{6, 6}));

    // A count of 1 uses just the first array element, id 8. Its force falls back to 0 instead of
    // keeping the 0.5 of the previous move.
    view->handleTouchesMove(1, ids, xs, ys);
    EXPECT_EQ(deliveries.back().forces, (std::vector<float>{0.0f})) << "no force arrays: force 0";
    EXPECT_EQ(deliveries.back().maxForces, (std::vector<float>{0.0f}));

    end({7}, true);
    EXPECT_EQ(deliveries.back().code, "cancelled");
    EXPECT_EQ(deliveries.back().points, (std::vector<Vec2>{Vec2(200, 300)}));
}

TEST_F(ViewTouchTest, AnEndedTouchBelongsToWhoeverKeptIt)
{
    keepTouches = true;
    begin({1});
    keepTouches = false;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->getReferenceCount(), 2u) << "the slot's reference and the listener's";
    end({1});
    EXPECT_EQ(kept[0]->getReferenceCount(), 1u) << "ending released the slot's reference";
    // The end position is stored before the slot is given up, so the surviving object shows the
    // final point, with the begin point as both its previous and its start location.
    EXPECT_EQ(kept[0]->getLocationInView(), Vec2(200, 300));
    EXPECT_EQ(kept[0]->getPreviousLocationInView(), Vec2(100, 100));
    EXPECT_EQ(kept[0]->getStartLocationInView(), Vec2(100, 100));
}

} // namespace
} // namespace kiln::testing
