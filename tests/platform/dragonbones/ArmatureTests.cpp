/*
 * Builds armatures from the Dragon fixture with a fake factory and checks what the runtime hands
 * to its host: poses, displays, textures, events and pooled objects. Parsed data goes into the
 * factory, buildArmature makes the bones, slots and nested armatures, and advanceTime then poses
 * them and calls the slot hooks. The fakes record those hooks and events, and the tests compare
 * the records. Disposal takes effect at the next advance of the DragonBones instance, which the
 * clean-up relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/dragonbones/DragonBonesTestSupport.h"

namespace dragonBones::testing
{
namespace
{

// Holds one runtime, one factory and the armature under test. The helpers slot() and TearDown work
// on the armature of the last build().
class DragonBonesArmatureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A static setting shared by the whole program, so TearDown puts it back to true. The
        // expected positions below depend on the y-up host.
        DragonBones::yDown = false;
        RecordingSlot::log().clear();
        ASSERT_NE(factory.parseDragonBonesData(readBytes(dragonFixture("dragon_ske.json"))), nullptr)
            << factory.getError();
        ASSERT_NE(factory.parseTextureAtlasData(readBytes(dragonFixture("dragon_tex.json")), nullptr),
                  nullptr);
    }
    void TearDown() override
    {
        if (armature != nullptr)
            armature->dispose();
        // dispose() only queues the armature; this empty advance returns it to the pools while the
        // instance still exists.
        instance.advanceTime(0.0f);
        DragonBones::yDown = true;
    }

    Armature& build(const std::string& skin = "")
    {
        armature = factory.buildArmature("Dragon", "", skin);
        // An ASSERT cannot be used here, because it returns without a value and this function
        // returns a reference. A second build() replaces the pointer, so dispose the earlier
        // armature first.
        EXPECT_NE(armature, nullptr);
        return *armature;
    }
    FakeProxy& proxyOf(const Armature& built) { return *static_cast<FakeProxy*>(built.getProxy()); }
    RecordingSlot& slot(const char* name) { return *static_cast<RecordingSlot*>(armature->getSlot(name)); }

    // Declared before the factory, which takes its address, and so also destroyed after it.
    DragonBones instance{nullptr};
    FakeFactory factory{&instance};
    Armature* armature = nullptr;
};

TEST_F(DragonBonesArmatureTest, BuildsBonesSlotsDisplaysAndNestedArmatures)
{
    Armature& dragon = build();
    ASSERT_EQ(dragon.getBones().size(), 3u);
    ASSERT_EQ(dragon.getSlots().size(), 5u);
    // Host space is y-up: the tail bone 16 to the right, the fin's display 16 above the root.
    const Matrix& tail = dragon.getBone("tail")->globalTransformMatrix;
    EXPECT_FLOAT_EQ(tail.tx, 16.0f);
    // Without any rotation, -1 on the y axis is the flip from the data's y-down space to the
    // host's y-up.
    EXPECT_FLOAT_EQ(tail.d, -1.0f);
    EXPECT_FLOAT_EQ(slot("fin").shown()->transform.ty, 16.0f);
    EXPECT_FLOAT_EQ(slot("glow").shown()->transform.tx, -12.0f);
    EXPECT_FLOAT_EQ(slot("gem").globalTransformMatrix.ty, -12.0f);

    // Images take their textures and pivots: the body's centre, the turned fin's (16 x 8 as shown).
    EXPECT_EQ(slot("body").getTextureData()->name, "body");
    EXPECT_FLOAT_EQ(slot("body").pivotX(), 8.0f);
    EXPECT_FLOAT_EQ(slot("body").pivotY(), 8.0f);
    // The fin lies turned in the atlas, 16 high there and 16 wide when shown, so its centre is (8,
    // 4) and not (4, 8).
    EXPECT_FLOAT_EQ(slot("fin").pivotX(), 8.0f);
    EXPECT_FLOAT_EQ(slot("fin").pivotY(), 4.0f);
    EXPECT_EQ(slot("glow").shown()->blend, BlendMode::Add);
    EXPECT_FLOAT_EQ(slot("glow").shown()->color.alphaMultiplier, 0.5f);
    EXPECT_EQ(slot("fin").shown()->zOrder, 3);

    // The gem slot shows the Gem armature, built with it; the mesh slot's bones are the weight's.
    Armature* gem = slot("gem").getChildArmature();
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->getName(), "Gem");
    EXPECT_EQ(gem->getParent(), &slot("gem"));
    EXPECT_EQ(slot("gem").getDisplay(), gem->getDisplay());
    EXPECT_EQ(slot("tail").getDeformVertices().bones.size(), 2u);
    EXPECT_GE(slot("tail").shown()->meshes, 1);
    // Every display shown is held once by its slot.
    for (Slot* each : dragon.getSlots())
        EXPECT_EQ(static_cast<RecordingSlot*>(each)->shown()->retains, 1);

    // The default action plays "idle".
    EXPECT_EQ(dragon.getAnimation()->getLastAnimationName(), "idle");
    EXPECT_TRUE(dragon.getAnimation()->isPlaying());

    // A second skin's body; slots it lacks take the default skin's.
    Armature* spotted = factory.buildArmature("Dragon", "dragon", "spotted");
    ASSERT_NE(spotted, nullptr);
    EXPECT_EQ(static_cast<RecordingSlot*>(spotted->getSlot("body"))->getTextureData()->name, "eye");
    EXPECT_EQ(static_cast<RecordingSlot*>(spotted->getSlot("fin"))->getTextureData()->name, "fin");
    spotted->dispose();
    // An unknown data name or armature name gives null, not a partly built armature.
    EXPECT_EQ(factory.buildArmature("Dragon", "no such data"), nullptr);
    EXPECT_EQ(factory.buildArmature("Wyrm"), nullptr);
}

TEST_F(DragonBonesArmatureTest, AnimationPosesAndRaisesItsEvents)
{
    Armature& dragon = build();
    FakeProxy& proxy = proxyOf(dragon);
    // Building has already played the default action, so earlier events are dropped and the list
    // starts with this play.
    proxy.heard.clear();
    dragon.getAnimation()->play("idle");
    dragon.advanceTime(0.25f);
    EXPECT_NEAR(dragon.getBone("tail")->animationPose.rotation, 22.5f, 1e-4f);
    // 0.375 is three quarters of the glow's setup alpha of 0.5: the animated colour multiplies the
    // slot's own.
    EXPECT_NEAR(slot("glow").shown()->color.alphaMultiplier, 0.375f, 1e-4f);
    dragon.advanceTime(0.25f);
    EXPECT_EQ(slot("gem").getDisplayIndex(), -1); // keyed away at frame 12
    EXPECT_EQ(slot("gem").getChildArmature(), nullptr);
    // 0.25 + 0.25 + 0.75 = 1.25 s. The animation lasts 1 s, so this is 0.25 s into the second
    // round, with the same 22.5 degrees as before.
    dragon.advanceTime(0.75f); // over the loop's end
    EXPECT_NEAR(dragon.getBone("tail")->animationPose.rotation, 22.5f, 1e-3f);
    EXPECT_EQ(slot("gem").getDisplayIndex(), 0);
    EXPECT_EQ(proxy.heard, (std::vector<std::string>{"start", "frameEvent roar", "loopComplete"}));

    // Twice, then the last pose holds; the time scales multiply.
    proxy.heard.clear();
    AnimationState* swim = dragon.getAnimation()->play("swim");
    ASSERT_NE(swim, nullptr);
    EXPECT_EQ(swim->getPlayTimes(), 2u);
    EXPECT_FLOAT_EQ(dragon.getBone("tail")->animationPose.rotation, 0.0f); // back to setup on play
    dragon.getAnimation()->timeScale = 2.0f;
    swim->timeScale = 0.5f;
    // 2.0 * 0.5 = 1, so 0.3 s of clock time is 0.3 s of animation.
    dragon.advanceTime(0.3f);
    EXPECT_EQ(slot("body").getDisplayIndex(), 1);
    EXPECT_FLOAT_EQ(dragon.getBone("body")->animationPose.y, -4.0f);
    // Far beyond the two rounds of 0.5 s. The time must stop at 0.5 and not wrap to 0, or the pose
    // would jump back to the first frame.
    dragon.advanceTime(5.0f);
    EXPECT_TRUE(swim->isCompleted());
    EXPECT_FALSE(dragon.getAnimation()->isPlaying());
    EXPECT_EQ(swim->getCurrentPlayTimes(), 2u);
    EXPECT_FLOAT_EQ(swim->getCurrentTime(), 0.5f);
    EXPECT_EQ(slot("body").getDisplayIndex(), 1);
    // Advancing a completed state must not raise its events again, as the list below shows.
    dragon.advanceTime(1.0f);
    EXPECT_EQ(proxy.heard, (std::vector<std::string>{"start", "loopComplete", "loopComplete", "complete"}));

    // Once, from the data's count, and an unknown name changes nothing.
    EXPECT_EQ(dragon.getAnimation()->play("fly"), nullptr);
    EXPECT_EQ(dragon.getAnimation()->getLastAnimationState(), swim);
    // An explicit count overrides the data's, which is 0 for this animation.
    EXPECT_EQ(dragon.getAnimation()->play("idle", 1)->getPlayTimes(), 1u);
    // An empty name resolves to idle, which is here both the default animation and the one last
    // played.
    EXPECT_EQ(dragon.getAnimation()->play("", -1)->getName(), "idle");
    EXPECT_TRUE(dragon.getAnimation()->hasAnimation("swim"));
}

TEST_F(DragonBonesArmatureTest, NoEventIsBuiltWithoutAListener)
{
    Armature& dragon = build();
    FakeProxy& proxy = proxyOf(dragon);
    proxy.listening = false;
    proxy.heard.clear();
    dragon.getAnimation()->play("idle");
    // Long enough for the start, the frame event and the loop's end, which the proxy would
    // otherwise hear.
    dragon.advanceTime(2.0f);
    EXPECT_TRUE(proxy.heard.empty());
}

TEST_F(DragonBonesArmatureTest, HooksRunOnlyForWhatChanged)
{
    Armature& dragon = build();
    // Stopped so that the animation moves nothing. The first advance then settles what is pending,
    // and the counts taken after it are the baseline.
    dragon.getAnimation()->stop();
    dragon.advanceTime(0.1f);
    const int meshes = slot("tail").shown()->meshes;
    const int frames = slot("body").shown()->frames;
    dragon.advanceTime(0.1f);
    EXPECT_EQ(slot("tail").shown()->meshes, meshes); // nothing moved
    EXPECT_EQ(slot("body").shown()->frames, frames);

    dragon.getBone("tail")->animationPose.rotation = 45.0f;
    // A step of zero still applies changes made by hand, without moving any animation on.
    dragon.advanceTime(0.0f);
    EXPECT_EQ(slot("tail").shown()->meshes, meshes + 1); // a weighted mesh follows its bones

    // Hides what hangs on the body bone; the fin's slot is on the root and stays visible.
    dragon.getBone("body")->setVisible(false);
    dragon.advanceTime(0.0f);
    EXPECT_FALSE(slot("body").shown()->visible);
    EXPECT_TRUE(slot("fin").shown()->visible);

    slot("body").setZOrder(9);
    slot("body").setBlendMode(BlendMode::Add);
    // Hidden in the same step as the other two changes: order and blend must still reach the
    // display, and the hiding itself is one updateFrame with index -1.
    slot("body").setDisplayIndex(-1);
    RecordingSlot::log().clear();
    dragon.advanceTime(0.0f);
    EXPECT_EQ(slot("body").shown()->zOrder, 9);
    EXPECT_EQ(slot("body").shown()->blend, BlendMode::Add);
    EXPECT_EQ(RecordingSlot::log(), (std::vector<std::string>{"body updateFrame -1"}));
}

TEST_F(DragonBonesArmatureTest, TheClockAdvancesItsArmaturesAndDisposedOnesGoBackToThePools)
{
    Armature& dragon = build();
    FakeProxy& proxy = proxyOf(dragon);
    Armature* gem = slot("gem").getChildArmature();
    FakeProxy& gemProxy = proxyOf(*gem);
    instance.getClock()->add(&dragon);
    // Adding the same armature twice keeps one entry; otherwise one advance would update it twice.
    instance.getClock()->add(&dragon);
    EXPECT_EQ(instance.getClock()->size(), 1u);
    const int updates = proxy.updates;
    instance.advanceTime(0.5f);
    EXPECT_EQ(proxy.updates, updates + 1);
    EXPECT_GT(gemProxy.updates, 0); // the child advances with its parent

    // Collected before the disposal, since the slots give up their displays when they are cleared.
    std::vector<FakeDisplay*> shown;
    for (Slot* each : dragon.getSlots())
        shown.push_back(static_cast<RecordingSlot*>(each)->shown());
    const std::size_t pooled = BaseObject::pooledCount(Armature::getTypeIndex());
    dragon.dispose();
    // A second dispose() must do nothing more, or the armature would enter the pool twice.
    dragon.dispose();
    // Keeps TearDown from disposing an armature that is already back in the pool.
    armature = nullptr;
    EXPECT_EQ(instance.getClock()->size(), 0u);
    EXPECT_EQ(proxy.cleared, 0); // at the next advance
    instance.advanceTime(0.0f);
    EXPECT_EQ(proxy.cleared, 1);
    EXPECT_EQ(gemProxy.cleared, 1);
    // Two more than before: the dragon and its nested Gem. Building again below takes both out, so
    // the count falls back.
    EXPECT_EQ(BaseObject::pooledCount(Armature::getTypeIndex()), pooled + 2);
    for (FakeDisplay* display : shown)
        EXPECT_EQ(display->retains, 0) << display->name;

    // Taken from the pool again, cleared.
    Armature& again = build();
    EXPECT_EQ(BaseObject::pooledCount(Armature::getTypeIndex()), pooled);
    EXPECT_EQ(again.getSlots().size(), 5u);
    EXPECT_FALSE(again.isDisposed());
}

} // namespace
} // namespace dragonBones::testing
