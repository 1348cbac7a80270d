#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/Scheduler.h"
#include "extensions/dragonbones/DBKLSprite.h"
#include "extensions/dragonbones/KLFactory.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/platform/dragonbones/DragonBonesTestSupport.h"

namespace dragonBones::testing
{

// DragonBones armatures over a test director of the base's kind, with the fixture skeleton and atlas
// loaded through a factory. The process-wide instance and the factory go before the director.
template <typename Base> class DragonBonesNodeTestOf : public Base
{
protected:
    explicit DragonBonesNodeTestOf(int size) : Base(size) {}

    void SetUp() override
    {
        Base::SetUp();
        factory.emplace();
        ASSERT_NE(factory->loadDragonBonesData(dragonFixture("dragon_ske.json")), nullptr);
        ASSERT_NE(factory->loadTextureAtlasData(dragonFixture("dragon_tex.json")), nullptr);
        tick(0.0f); // a new scheduler entry's first update only starts its timer
    }
    void TearDown() override
    {
        Base::drain();
        KLFactory::destroyDragonBones();
        factory.reset();
        Base::TearDown();
    }

    // The fixture armature, added to the clock (the node stays the armature's until it is disposed).
    KLArmatureDisplay* dragon(const std::string& skin = "")
    {
        KLArmatureDisplay* display = factory->buildArmatureDisplay("Dragon", "", skin);
        EXPECT_NE(display, nullptr);
        return display;
    }
    static kiln::Node* nodeOf(KLArmatureDisplay* display, const char* slot)
    {
        return static_cast<KLSlot*>(display->getArmature()->getSlot(slot))->getRenderDisplay();
    }
    // The slot's sprite (every slot but one showing a nested armature).
    static kiln::Sprite* spriteOf(KLArmatureDisplay* display, const char* slot)
    {
        return dynamic_cast<kiln::Sprite*>(nodeOf(display, slot));
    }
    // Advances the process's clock as the director's scheduler does each frame.
    void tick(float seconds) { Base::director->getScheduler()->update(seconds); }

    std::optional<KLFactory> factory;
};

} // namespace dragonBones::testing
