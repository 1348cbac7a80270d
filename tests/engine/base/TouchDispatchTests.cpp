/*
 * Sends touch events through an event dispatcher on a running scene and checks which listeners are
 * called, and in what order. Listeners append short entries such as "top:began0" to a shared log,
 * and comparing the whole log catches wrong order, extra calls and missing calls at once. A
 * one-by-one listener claims a touch by returning true from its began callback, and it gets the
 * later phases only for touches it claimed. That is why a test must send began before ended for
 * the same touch.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/2d/Camera.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

// Owns the three touches, which are made with new and released once in TearDown. The director,
// dispatcher and scene are kept as plain pointers and are not released here.
class TouchDispatchTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        // The base set-up must come first, since the director is started on top of it; TearDown
        // mirrors this by calling the base last.
        DirectorTest::SetUp();
        director = startDirector();
        dispatcher = director->getEventDispatcher();
        scene = Scene::create();
        director->runWithScene(scene);
        director->mainLoop(0.0f);
        for (int i = 0; i < 3; ++i)
        {
            // The id equals the index, so "began0" in the log means touches[0]. Positions are (0,
            // 0), (10, 10) and (20, 20).
            touches.push_back(new Touch());
            touches.back()->setTouchInfo(i, 10.0f * i, 10.0f * i);
        }
    }

    void TearDown() override
    {
        for (Touch* touch : touches)
        {
            touch->release();
        }
        DirectorTest::TearDown();
    }

    Node* addNode(int localZ)
    {
        Node* node = Node::create();
        scene->addChild(node, localZ);
        return node;
    }

    // The began callback logs first and then returns claim, so a refused offer still shows in the
    // log. The name is captured by value because the callbacks run after this call has returned,
    // while calls is reached through this.
    EventListenerTouchOneByOne* oneByOne(const std::string& name, bool claim, bool swallow)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](Touch* touch, Event*)
        {
            calls.push_back(name + ":began" + std::to_string(touch->getId()));
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch* t, Event*)
        { calls.push_back(name + ":moved" + std::to_string(t->getId())); };
        listener->onTouchEnded = [this, name](Touch* t, Event*)
        { calls.push_back(name + ":ended" + std::to_string(t->getId())); };
        return listener;
    }

    EventListenerTouchAllAtOnce* allAtOnce(const std::string& name)
    {
        auto* listener = EventListenerTouchAllAtOnce::create();
        // One call makes one entry however many touches it carries: touches 0 and 2 together would
        // read "all:02". Began and ended share this recorder, so an entry does not tell the phase.
        auto record = [this, name](const std::vector<Touch*>& set, Event*)
        {
            std::string entry = name + ":";
            for (Touch* touch : set)
            {
                entry += std::to_string(touch->getId());
            }
            calls.push_back(entry);
        };
        listener->onTouchesBegan = record;
        listener->onTouchesEnded = record;
        return listener;
    }

    void dispatch(EventTouch::EventCode code, std::vector<Touch*> set)
    {
        // The event lives on the stack for a single dispatch, so a listener must not keep the
        // pointer it receives.
        EventTouch event;
        event.setEventCode(code);
        event.setTouches(set);
        dispatcher->dispatchEvent(&event);
    }

    Director* director = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Scene* scene = nullptr;
    std::vector<Touch*> touches;
    std::vector<std::string> calls;
};

TEST_F(TouchDispatchTest, TheTopSwallowingWidgetTakesTheWholeTouch)
{
    // The lower node's listener is registered first, so the expected order can only come from the
    // scene (local Z 2 before 1), not from the order of registration.
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("below", true, true), addNode(1));
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("top", true, true), addNode(2));
    dispatch(EventTouch::EventCode::BEGAN, {touches[0]});
    dispatch(EventTouch::EventCode::MOVED, {touches[0]});
    dispatch(EventTouch::EventCode::ENDED, {touches[0]});
    EXPECT_THAT(calls, ElementsAre("top:began0", "top:moved0", "top:ended0"));
}

TEST_F(TouchDispatchTest, ClaimingWithoutSwallowingLetsTheNextOneClaimToo)
{
    auto* top = oneByOne("top", true, false);
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("below", true, false), addNode(1));
    dispatcher->addEventListenerWithSceneGraphPriority(top, addNode(2));
    // Asks to swallow but returns false from began, so it claims nothing and its swallow flag has
    // no effect.
    dispatcher->addEventListenerWithFixedPriority(oneByOne("refuses", false, true), 1);
    dispatch(EventTouch::EventCode::BEGAN, {touches[0]});
    // The claim is recorded by began and dropped again once ended has been delivered, as the last
    // check shows.
    EXPECT_THAT(top->getClaimedTouches(), ElementsAre(touches[0]));
    dispatch(EventTouch::EventCode::ENDED, {touches[0]});
    EXPECT_THAT(calls,
                ElementsAre("top:began0", "below:began0", "refuses:began0", "top:ended0", "below:ended0"))
        << "an unclaimed touch is never swallowed and its later phases are not seen";
    EXPECT_TRUE(top->getClaimedTouches().empty());
}

TEST_F(TouchDispatchTest, AllAtOnceListenersGetWhatWasNotSwallowed)
{
    auto* swallowFirst = EventListenerTouchOneByOne::create();
    swallowFirst->setSwallowTouches(true);
    // Claims touches 0 and 2 and leaves 1, the only id the all-at-once listener may then see.
    // There is no ended callback, yet the later ended event is still swallowed because of the
    // claim.
    swallowFirst->onTouchBegan = [this](Touch* touch, Event*)
    { return touch == touches[0] || touch == touches[2]; };
    dispatcher->addEventListenerWithFixedPriority(swallowFirst, -1);
    dispatcher->addEventListenerWithFixedPriority(allAtOnce("all"), 1);

    dispatch(EventTouch::EventCode::BEGAN, touches);
    EXPECT_THAT(calls, ElementsAre("all:1"));

    calls.clear();
    dispatch(EventTouch::EventCode::ENDED, {touches[0], touches[2]});
    EXPECT_TRUE(calls.empty()) << "every touch swallowed: no all-at-once call";
}

TEST_F(TouchDispatchTest, StopPropagationStopsTheWholeEvent)
{
    auto* stopper = EventListenerTouchOneByOne::create();
    stopper->onTouchBegan = [this](Touch* touch, Event* event)
    {
        // The event carries three touches, but the single entry shows that the stop skips touches
        // 1 and 2 for this same listener as well as the listener after it. Returning false rules
        // out a claim as the cause.
        calls.push_back("stopper:" + std::to_string(touch->getId()));
        event->stopPropagation();
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(stopper, 1);
    dispatcher->addEventListenerWithFixedPriority(allAtOnce("all"), 2);
    dispatch(EventTouch::EventCode::BEGAN, touches);
    EXPECT_THAT(calls, ElementsAre("stopper:0"));
}

TEST_F(TouchDispatchTest, AListenerRemovedByItsOwnEndKeepsItsClaims)
{
    auto* listener = EventListenerTouchOneByOne::create();
    // This extra reference keeps the listener alive after it removes itself, so the checks below
    // can still read it.
    listener->retain();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this, listener](Touch*, Event*) { dispatcher->removeEventListener(listener); };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    dispatch(EventTouch::EventCode::BEGAN, {touches[1]});
    dispatch(EventTouch::EventCode::ENDED, {touches[1]});
    EXPECT_FALSE(listener->isRegistered());
    // Ended normally clears the claim, but a listener removed during its own ended callback keeps
    // it in the list.
    EXPECT_THAT(listener->getClaimedTouches(), ElementsAre(touches[1]));
    EXPECT_EQ(listener->getReferenceCount(), 2u) << "creation and this test; the dispatcher let go";
    listener->release();
}

TEST_F(TouchDispatchTest, SceneListenersAreOfferedCameraByCamera)
{
    Camera* user = Camera::create();
    user->setCameraFlag(CameraFlag::USER1);
    user->setDepth(1);
    scene->addChild(user);
    // This node is in the masks of both cameras, so its listener is offered the same touch once
    // for each of them.
    Node* both = addNode(1);
    both->setCameraMask(static_cast<unsigned short>(CameraFlag::DEFAULT) |
                        static_cast<unsigned short>(CameraFlag::USER1));
    Node* userOnly = addNode(2);
    userOnly->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));

    std::vector<Camera*> seen;
    auto make = [&](const std::string& name)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        // Captures the local vector seen by reference, so these listeners may only be called while
        // this test body is running.
        listener->onTouchBegan = [&, name](Touch*, Event*)
        {
            calls.push_back(name);
            seen.push_back(Camera::getVisitingCamera());
            return false;
        };
        return listener;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(make("both"), both);
    dispatcher->addEventListenerWithSceneGraphPriority(make("userOnly"), userOnly);
    dispatcher->addEventListenerWithFixedPriority(make("fixed"), 1);

    // The depth 1 camera goes first and offers the touch to userOnly (Z 2) and then both (Z 1).
    // The default camera sees only both. The fixed listener runs last, with no visiting camera
    // set.
    dispatch(EventTouch::EventCode::BEGAN, {touches[0]});
    EXPECT_THAT(calls, ElementsAre("userOnly", "both", "both", "fixed")) << "last camera first";
    EXPECT_THAT(seen, ElementsAre(user, user, scene->getDefaultCamera(), nullptr));
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr);

    calls.clear();
    user->setVisible(false);
    scene->getDefaultCamera()->setVisible(false);
    dispatch(EventTouch::EventCode::BEGAN, {touches[1]});
    EXPECT_THAT(calls, ElementsAre("fixed")) << "no visible camera: only fixed-priority listeners";
}

TEST_F(TouchDispatchTest, ViewTouchesBecomeEvents)
{
    auto* listener = oneByOne("view", true, true);
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    // The view's own ids 700 and 701 come out as touch ids 0 and 1. The repeated begin and the
    // repeated end for 700 add no entry.
    const intptr_t ids[] = {700, 701};
    const float xs[] = {5, 6};
    const float ys[] = {7, 8};
    view->handleTouchesBegin(2, ids, xs, ys);
    view->handleTouchesBegin(1, ids, xs, ys);
    view->handleTouchesEnd(2, ids, xs, ys);
    view->handleTouchesEnd(1, ids, xs, ys);
    EXPECT_THAT(calls, ElementsAre("view:began0", "view:began1", "view:ended0", "view:ended1"))
        << "a known id does not begin again; an ended id is forgotten";
}

} // namespace
} // namespace kiln::testing
