#pragma once

#include <gtest/gtest.h>

#include <string>

#include "extensions/spine/KilnSpine.h"
#include "extensions/spine/SkeletonAnimation.h"
#include "extensions/spine/SkeletonBatch.h"
#include "extensions/spine/SkeletonTwoColorBatch.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/platform/spine/SpineTestSupport.h"

namespace spine::testing
{

// The fixture skeleton read through the engine's loaders: its atlas page is a texture of the director's
// cache.
struct EngineSkeleton
{
    Owned<KilnTextureLoader> textures;
    Owned<Atlas> atlas;
    Owned<KilnAtlasAttachmentLoader> attachments;
    Owned<SkeletonData> data;

    void load(const std::string& file = "spinner.json")
    {
        textures = makeOwned<KilnTextureLoader>(__FILE__, __LINE__);
        atlas = makeOwned<Atlas>(__FILE__, __LINE__, String(spineFixture("spinner.atlas")), textures.get());
        attachments = makeOwned<KilnAtlasAttachmentLoader>(__FILE__, __LINE__, atlas.get());
        SkeletonJson reader(attachments.get());
        data = reader.readSkeletonDataFile(String(spineFixture(file)));
        ASSERT_TRUE(data) << reader.getError().str();
    }
    void unload()
    {
        data.reset();
        attachments.reset();
        atlas.reset();
        textures.reset();
    }
};

// Spine nodes over a test director of the base's kind; the nodes, the frame batches and the skeleton go
// before the director.
template <typename Base> class SpineNodeTestOf : public Base
{
protected:
    explicit SpineNodeTestOf(int size) : Base(size) {}

    void SetUp() override
    {
        Base::SetUp();
        skeleton.load();
    }
    void TearDown() override
    {
        Base::drain();
        SkeletonBatch::destroyInstance();
        SkeletonTwoColorBatch::destroyInstance();
        skeleton.unload();
        Base::TearDown();
    }

    kiln::RefPtr<SkeletonAnimation> makeNode()
    {
        return kiln::RefPtr<SkeletonAnimation>(SkeletonAnimation::createWithData(skeleton.data.get()));
    }

    EngineSkeleton skeleton;
};

using SpineRecordingTest = SpineNodeTestOf<kiln::testing::RecordingDeviceTest>;
using SpinePixelTestBase = SpineNodeTestOf<kiln::testing::OffscreenPixelTest>;

} // namespace spine::testing
