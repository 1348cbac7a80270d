/*
 * Checks that a cloned event listener carries over its settings and callbacks yet starts
 * unregistered, and that events report the kind and payload they were built with. No dispatcher
 * takes part: callbacks are called directly on the listener, and events are built on the stack and
 * only queried.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Event.h"
#include "engine/base/EventListener.h"

namespace kiln
{
namespace
{

TEST(EventListenerTest, ClonesAreFreshAndCopyTheirCallbacks)
{
    AutoreleasePool pool("clones");
    auto* original = EventListenerTouchOneByOne::create();
    int began = 0;
    original->onTouchBegan = [&](Touch*, Event*) { return ++began > 0; };
    original->setSwallowTouches(true);
    auto* clone = original->clone();
    EXPECT_TRUE(clone->isSwallowTouches());
    EXPECT_FALSE(clone->isRegistered());
    EXPECT_TRUE(clone->isEnabled());
    EXPECT_TRUE(clone->checkAvailable());
    // The copied lambda still refers to the local counter, so began going from 0 to 1 shows that
    // the clone holds a working callback.
    clone->onTouchBegan(nullptr, nullptr);
    EXPECT_EQ(began, 1);

    int customCalls = 0;
    auto* custom = EventListenerCustom::create("name", [&](EventCustom*) { ++customCalls; });
    auto* customClone = custom->clone();
    EXPECT_EQ(customClone->getListenerId(), "name");
    EXPECT_EQ(customClone->getType(), EventListener::Type::CUSTOM);
}

TEST(EventTest, KindsAndPayloads)
{
    // These addresses are made up and must not be dereferenced; the event only has to hand the
    // same pointers back.
    auto* losing = reinterpret_cast<ui::Widget*>(0x10);
    auto* gaining = reinterpret_cast<ui::Widget*>(0x20);
    EventFocus focus(losing, gaining);
    EXPECT_EQ(focus.getWidgetLosingFocus(), losing);
    EXPECT_EQ(focus.getWidgetGainingFocus(), gaining);
    EXPECT_EQ(focus.getType(), Event::Type::FOCUS);

    EventAcceleration acceleration(Acceleration(1, 2, 3, 4));
    EXPECT_EQ(acceleration.getAcceleration().z, 3.0);
    EXPECT_EQ(acceleration.getType(), Event::Type::ACCELERATION);

    EventCustom custom("x");
    EXPECT_EQ(custom.getUserData(), nullptr);
    EXPECT_FALSE(custom.isStopped());
    // The numeric values are pinned, so a change to Event::Type that shifts either enumerator
    // fails here.
    EXPECT_EQ(static_cast<int>(custom.getType()), 6);
    EXPECT_EQ(static_cast<int>(EventTouch().getType()), 0);
}

} // namespace
} // namespace kiln
