// Records, their defaults, copies and frame differences; the pose and matrix conversions; the sprite-frame
// keeper's references.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/2d/SpriteFrameCache.h"
#include "extensions/kilnstudio/armature/Datas.h"
#include "extensions/kilnstudio/armature/SpriteFrameKeeper.h"
#include "extensions/kilnstudio/armature/TransformHelp.h"
#include "tests/extensions/kilnstudio/armature/ArmatureTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::backend::BlendFactor;
// A full turn in radians, as a float.
constexpr float kTwoPi = 6.2831855f;

// The decoders leave a field at its default when a file lacks the key, so changing one of these
// values changes how such files play.
TEST(ArmatureRecordTest, FreshFrameHasTheDocumentedDefaults)
{
    const FrameData frame;
    EXPECT_EQ(frame.duration, 1);
    EXPECT_EQ(frame.frameIndex, 0);
    EXPECT_TRUE(frame.tweenEnabled);
    EXPECT_EQ(frame.displayIndex, 0);
    EXPECT_EQ(frame.blendFunc.src, BlendFactor::ONE);
    EXPECT_EQ(frame.blendFunc.dst, BlendFactor::ONE_MINUS_SRC_ALPHA);
    // Fully opaque white, although hasColor is false: the channels hold usable values even when no
    // colour was given.
    EXPECT_EQ(frame.getColor(), kiln::Color4B(255, 255, 255, 255));
    EXPECT_FALSE(frame.hasColor);
    EXPECT_EQ(frame.scaleX, 1.0f);
    EXPECT_EQ(frame.scaleY, 1.0f);
    // Without easing parameters the result is null and not a pointer to an empty list, so a caller
    // must check it before reading.
    EXPECT_EQ(frame.getEasingParams(), nullptr);
}

TEST(ArmatureRecordTest, SubtractLimitsRotationAndAddsExtraTurns)
{
    BaseData from;
    BaseData to;
    from.skewX = 3.0f;
    to.skewX = -3.0f;
    BaseData delta;
    // The result is the second pose minus the first, written over whatever delta held, which is
    // why delta can be used again below.
    delta.subtract(&from, &to, true);
    // -3.0 - 3.0 = -6.0 is more than half a turn, so with the limit a full turn is added and the
    // short way of about 0.283 remains. Without the limit the long way of -6.0 stands.
    EXPECT_NEAR(delta.skewX, -6.0f + kTwoPi, 1e-5f);
    delta.subtract(&from, &to, false);
    EXPECT_NEAR(delta.skewX, -6.0f, 1e-5f);

    // One extra turn of the target: +2 pi on skew x, -2 pi on skew y, with or without the limit.
    BaseData still;
    BaseData turning;
    turning.tweenRotation = 1.0f;
    for (const bool limit : {false, true})
    {
        // The extra turns have to be added after the limit is applied. In the other order the
        // limit would take the full turn straight off again.
        delta.subtract(&still, &turning, limit);
        EXPECT_NEAR(delta.skewX, kTwoPi, 1e-5f);
        EXPECT_NEAR(delta.skewY, -kTwoPi, 1e-5f);
    }
}

TEST(ArmatureRecordTest, SubtractCarriesColourOnlyWhenEitherSideHasOne)
{
    BaseData plain;
    BaseData delta;
    delta.subtract(&plain, &plain, false);
    EXPECT_FALSE(delta.hasColor);
    // Without a colour on either side the channels are set to 0, since a difference must add
    // nothing; a fresh record would have 255.
    EXPECT_EQ(delta.a, 0);
    EXPECT_EQ(delta.r, 0);

    BaseData faded;
    faded.hasColor = true;
    faded.a = 100;
    BaseData coloured;
    coloured.subtract(&plain, &faded, false);
    EXPECT_TRUE(coloured.hasColor);
    // 100 - 255 = -155: the channels are signed and wider than a byte so that they can hold
    // differences.
    EXPECT_EQ(coloured.a, -155);
    EXPECT_EQ(coloured.r, 0);

    // Colours a damaged file pushed to the ends of the range: the difference saturates.
    BaseData low;
    low.hasColor = true;
    low.a = INT32_MIN;
    low.r = INT32_MAX;
    BaseData extreme;
    extreme.subtract(&plain, &low, false);
    // INT32_MIN - 255 would overflow and stops at the lower end, whereas INT32_MAX - 255 fits and
    // stays exact.
    EXPECT_EQ(extreme.a, INT32_MIN);
    EXPECT_EQ(extreme.r, INT32_MAX - 255);
    extreme.subtract(&low, &plain, false);
    // With the sides swapped, 255 - INT32_MIN overflows upwards and stops at INT32_MAX. 255 -
    // INT32_MAX still fits, so it is not limited.
    EXPECT_EQ(extreme.a, INT32_MAX);
    EXPECT_EQ(extreme.r, 255 - INT32_MAX);
}

// The source lives in an inner block, so its reference is gone before the checks run. The
// parameters must have been copied for them to be readable afterwards.
TEST(ArmatureRecordTest, FrameCopyOwnsItsEasingParametersAndKeepsItsOwnIndexAndNames)
{
    FrameData copy;
    copy.frameIndex = 7;
    copy.eventName = "mine";
    {
        auto source = makeRecord<FrameData>();
        source->x = 4.0f;
        source->frameIndex = 3;
        source->duration = 9;
        source->eventName = "theirs";
        source->easingType = -1;
        source->easingParams = {0.1f, 0.2f, 0.3f};
        source->easingParamCount = 3;
        copy.copy(source.get());
    }
    EXPECT_EQ(copy.x, 4.0f);
    EXPECT_EQ(copy.duration, 9);
    EXPECT_EQ(copy.easingType, -1);
    ASSERT_EQ(copy.easingParamCount, 3);
    EXPECT_EQ(copy.easingParams, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    // The position on the track and the event belong to the frame itself. A copy takes over pose,
    // length and easing but leaves these two alone.
    EXPECT_EQ(copy.frameIndex, 7);
    EXPECT_EQ(copy.eventName, "mine");
}

// Only the fields common to all displays are taken over, because a nested armature has no skin to
// give. After this the displayType says Armature although the object is still a SpriteDisplayData.
TEST(ArmatureRecordTest, SpriteDisplayCopyFromAnotherKindKeepsTheSkin)
{
    SpriteDisplayData sprite;
    sprite.skinData.x = 5.0f;
    ArmatureDisplayData nested;
    nested.displayName = "Gem";
    sprite.copy(&nested);
    EXPECT_EQ(sprite.displayName, "Gem");
    EXPECT_EQ(sprite.displayType, DisplayType::Armature);
    EXPECT_EQ(sprite.skinData.x, 5.0f);
}

TEST(ArmatureRecordTest, StoringUnderANameTwiceReplacesAndReleasesTheFirst)
{
    AnimationData animation;
    auto first = makeRecord<MovementData>();
    first->name = "walk";
    auto second = makeRecord<MovementData>();
    second->name = "walk";
    animation.addMovement(first.get());
    // Taken after the first add, so it includes the reference held by the animation. That one must
    // go when the second record takes the name.
    const unsigned before = first->getReferenceCount();
    animation.addMovement(second.get());
    EXPECT_EQ(first->getReferenceCount(), before - 1);
    EXPECT_EQ(animation.getMovement("walk"), second.get());
    EXPECT_EQ(animation.getMovementCount(), 1u);
    // The list of names is appended to on each add and does not drop duplicates, so it can be
    // longer than getMovementCount().
    EXPECT_EQ(animation.movementNames, (std::vector<std::string>{"walk", "walk"}));
}

TEST(ArmatureRecordTest, TrackFrameLookupIsBoundsChecked)
{
    MovementBoneData track;
    auto frame = makeRecord<FrameData>();
    track.addFrameData(frame.get());
    // The index is signed, and both ends are checked: one past the last frame and -1 give null.
    EXPECT_EQ(track.getFrameData(0), frame.get());
    EXPECT_EQ(track.getFrameData(1), nullptr);
    EXPECT_EQ(track.getFrameData(-1), nullptr);
}

// ---- Transforms -----------------------------------------------------------------------------------------

TEST(ArmatureTransformTest, ToMatrixPlacesScalesAndPosition)
{
    BaseData pose;
    pose.x = 10.0f;
    pose.y = 20.0f;
    pose.scaleX = 2.0f;
    pose.scaleY = 3.0f;
    kiln::Mat4 m;
    ArmatureTransform::toMatrix(pose, m);
    // The matrix is stored by columns: elements 0 and 5 are the scales, 1 and 4 the skew terms,
    // which are zero here, and 12 and 13 the position.
    EXPECT_FLOAT_EQ(m.m[0], 2.0f);
    EXPECT_FLOAT_EQ(m.m[5], 3.0f);
    EXPECT_FLOAT_EQ(m.m[1], 0.0f);
    EXPECT_FLOAT_EQ(m.m[4], 0.0f);
    EXPECT_FLOAT_EQ(m.m[12], 10.0f);
    EXPECT_FLOAT_EQ(m.m[13], 20.0f);
}

TEST(ArmatureTransformTest, FromMatrixInvertsToMatrix)
{
    BaseData pose;
    // Opposite skews make a pure rotation without shear, which is why both scales are expected
    // back as 1.
    pose.skewX = 0.5f;
    pose.skewY = -0.5f;
    pose.x = -3.0f;
    kiln::Mat4 m;
    ArmatureTransform::toMatrix(pose, m);
    BaseData back;
    ArmatureTransform::fromMatrix(m, back);
    EXPECT_NEAR(back.skewX, 0.5f, 1e-5f);
    EXPECT_NEAR(back.skewY, -0.5f, 1e-5f);
    EXPECT_NEAR(back.scaleX, 1.0f, 1e-5f);
    EXPECT_NEAR(back.scaleY, 1.0f, 1e-5f);
    EXPECT_NEAR(back.x, -3.0f, 1e-5f);
}

TEST(ArmatureTransformTest, AddingPosesAddsScalesAndRelativeToItselfIsIdentity)
{
    BaseData a;
    BaseData b;
    ArmatureTransform::addTransform(a, b);
    // Scales are added, not multiplied: 1 + 1 = 2. A pose that should leave the scale alone when
    // added therefore needs a scale of 0, not the default of 1.
    EXPECT_EQ(a.scaleX, 2.0f);
    EXPECT_EQ(a.scaleY, 2.0f);

    BaseData pose;
    pose.x = 7.0f;
    pose.y = -2.0f;
    pose.skewX = 0.3f;
    pose.skewY = 0.3f;
    pose.scaleX = 1.5f;
    BaseData parent;
    // The parent has to be a separate copy, because relativeToParent writes its result into the
    // first argument.
    parent.copy(&pose);
    ArmatureTransform::relativeToParent(pose, parent);
    EXPECT_NEAR(pose.x, 0.0f, 1e-5f);
    EXPECT_NEAR(pose.y, 0.0f, 1e-5f);
    EXPECT_NEAR(pose.skewX, 0.0f, 1e-5f);
    EXPECT_NEAR(pose.skewY, 0.0f, 1e-5f);
    EXPECT_NEAR(pose.scaleX, 1.0f, 1e-5f);
    EXPECT_NEAR(pose.scaleY, 1.0f, 1e-5f);
}

TEST(ArmatureTransformTest, RelativeToAMovedAndTurnedParent)
{
    // A parent at (10, 0) turned a quarter (skewX = -skewY = -pi/2 turns +90 degrees); the child at (10, 10)
    // is 10 units along the parent's own x axis.
    BaseData parent;
    parent.x = 10.0f;
    parent.skewX = -1.5707964f;
    parent.skewY = 1.5707964f;
    BaseData child;
    child.x = 10.0f;
    child.y = 10.0f;
    child.skewX = parent.skewX;
    child.skewY = parent.skewY;
    ArmatureTransform::relativeToParent(child, parent);
    // The offset in the world is (0, 10). Undoing the parent's +90 degrees turns it into (10, 0).
    EXPECT_NEAR(child.x, 10.0f, 1e-4f);
    EXPECT_NEAR(child.y, 0.0f, 1e-4f);
    // The child has the parent's own skews, so nothing of them is left once it is expressed
    // relative to the parent.
    EXPECT_NEAR(child.skewX, 0.0f, 1e-5f);
}

// ---- Sprite-frame keeper --------------------------------------------------------------------------------

class SpriteFrameKeeperTest : public ArmatureNodeTest
{
};

TEST_F(SpriteFrameKeeperTest, KeepsEachSheetsFramesOnceUntilReleased)
{
    const std::string plist = armatureFixture("hero.plist");
    SpriteFrameKeeper* keeper = SpriteFrameKeeper::getInstance();
    keeper->addFramesFromFile(plist, armatureFixture("hero.png"));
    kiln::SpriteFrame* body = kiln::SpriteFrameCache::getInstance()->findFrame("body.png");
    ASSERT_NE(body, nullptr);
    const unsigned kept = body->getReferenceCount();
    // Retaining a sheet that is already kept must not add references. Otherwise the single release
    // further down would leave one behind.
    keeper->retainFramesOf(plist);
    EXPECT_EQ(body->getReferenceCount(), kept);
    ASSERT_NE(keeper->framesOf(plist), nullptr);
    EXPECT_EQ(keeper->framesOf(plist)->size(), 5u);

    // The cache drops the sheet; the keeper's references hold the frame until it lets go.
    const kiln::RefPtr<kiln::SpriteFrame> watch(body);
    // After this call body may be read only because watch holds a reference. The plain pointer
    // would not keep the frame alive.
    keeper->releaseFramesOf(plist);
    EXPECT_EQ(kiln::SpriteFrameCache::getInstance()->findFrame("body.png"), nullptr);
    EXPECT_EQ(keeper->framesOf(plist), nullptr);
    // watch added one reference to those counted in kept, and two went. If kept was 2, the count
    // is now 2 + 1 - 2 = 1, the reference of watch alone.
    EXPECT_EQ(watch->getReferenceCount(), kept + 1 - 2); // the cache's and the keeper's are gone
}

TEST_F(SpriteFrameKeeperTest, FramesTheCacheLacksStayNullAndReleasingAnUnkeptSheetStillEmptiesTheCache)
{
    const std::string plist = armatureFixture("hero.plist");
    SpriteFrameKeeper* keeper = SpriteFrameKeeper::getInstance();
    keeper->retainFramesOf(plist); // nothing of the sheet is in the cache yet
    // The sheet is entered as kept even though none of its frames could be found, so a caller that
    // walks the list must expect null entries.
    ASSERT_NE(keeper->framesOf(plist), nullptr);
    for (const auto& frame : *keeper->framesOf(plist))
        EXPECT_EQ(frame.get(), nullptr);
    // Ends the keeping of the empty entries, so that the release at the end of the test meets a
    // sheet the keeper does not hold.
    keeper->releaseFramesOf(plist);

    // Fills the cache directly, without going through the keeper.
    kiln::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, armatureFixture("hero.png"),
                                                                   kiln::SpriteFrameCache::PLIST_FORMAT);
    ASSERT_NE(kiln::SpriteFrameCache::getInstance()->findFrame("head.png"), nullptr);
    // The keeper holds nothing under this plist now, but the call must still drop the sheet's
    // frames from the shared cache.
    keeper->releaseFramesOf(plist);
    EXPECT_EQ(kiln::SpriteFrameCache::getInstance()->findFrame("head.png"), nullptr);
}

} // namespace
} // namespace kilnstudio::testing
