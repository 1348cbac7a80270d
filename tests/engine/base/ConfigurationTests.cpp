/*
 * Checks the configuration singleton as a key-value store with two sources: engine entries present
 * from creation, and device entries that appear once gatherGPUInfo has read the device's answers.
 * The tests change those answers first, gather, and then compare the cached getters with the
 * stored values. Both the singleton and the answers outlive a test, so the fixture resets them on
 * either side of it.
 */
#include "engine/base/Configuration.h"

#include "platform/metal/DeviceAnswers.h"

#include <gtest/gtest.h>

using namespace kiln;
using platform::metal::Feature;

namespace
{
class ConfigurationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Also done before the test, since an instance left by earlier code could already hold
        // gathered entries.
        Configuration::destroyInstance();
        platform::metal::resetDeviceAnswers();
    }
    void TearDown() override
    {
        Configuration::destroyInstance();
        platform::metal::resetDeviceAnswers();
    }
};
} // namespace

TEST_F(ConfigurationTest, EngineKeysAndDefaults)
{
    Configuration* configuration = Configuration::getInstance();
    EXPECT_EQ(Configuration::getInstance(), configuration);
    EXPECT_EQ(configuration->getValue("kiln.version", Value()).asString(), "kiln-1.0.0-unknown");
    EXPECT_EQ(configuration->getValue("kiln.build_type", Value()).asString(), "RELEASE");
    // The default is the opposite of the expected value, so the check passes only if the key is
    // really stored. The next line does the same with false.
    EXPECT_FALSE(configuration->getValue("kiln.compiled_with_profiler", Value(true)).asBool());
    EXPECT_TRUE(configuration->getValue("kiln.compiled_with_gl_state_cache", Value(false)).asBool());

    // An absent key returns the caller's default object itself.
    const Value fps(60);
    // Comparing addresses shows that getValue returns a reference to the default, not a copy. A
    // caller that keeps the reference must keep its default alive; the temporaries passed
    // elsewhere in these tests last only to the end of their statement.
    EXPECT_EQ(&configuration->getValue("kiln.fps", fps), &fps);
    const Value projection("3d");
    EXPECT_EQ(configuration->getValue("kiln.gl.projection", projection).asString(), "3d");

    EXPECT_EQ(configuration->getMaxSupportDirLightInShader(), 1);
    EXPECT_EQ(configuration->getMaxSupportPointLightInShader(), 1);
    EXPECT_EQ(configuration->getMaxSupportSpotLightInShader(), 1);
    EXPECT_EQ(configuration->getAnimate3DQuality(), 1);
    EXPECT_NE(configuration->getInfo().find("kiln-1.0.0-unknown"), std::string::npos);
}

TEST_F(ConfigurationTest, CapabilitiesFollowTheDeviceOnceGathered)
{
    Configuration* configuration = Configuration::getInstance();
    // Until the device is gathered, the capability getters answer false and the keys are absent,
    // so the lookup below hands back the empty default of type None.
    EXPECT_FALSE(configuration->supportsETC1());
    EXPECT_FALSE(configuration->supportsNPOT());
    EXPECT_EQ(configuration->getValue("supports_ETC1", Value()).getType(), Value::None);

    // ETC1 is on in the reset answers, as the last test relies on, so switching it off shows that
    // gathering reads the current answers.
    platform::metal::setFeature(Feature::ETC1, false);
    platform::metal::setFeature(Feature::S3TC, true);
    platform::metal::setFeature(Feature::PACKED_DEPTH_STENCIL, true);
    platform::metal::deviceAnswers().maxTextureSize = 4096;
    platform::metal::deviceAnswers().renderer = "Test GPU";
    configuration->gatherGPUInfo();

    struct Flag
    {
        const char* key;
        bool cached;
        bool expected;
    };
    // Each capability is kept twice, as a cached flag and as a stored value, and the two must
    // agree. The getters are called while the array is built, after the gathering, so the column
    // holds the device's answers.
    const Flag flags[] = {
        {"supports_NPOT", configuration->supportsNPOT(), true},
        {"supports_ETC1", configuration->supportsETC1(), false},
        {"supports_ETC2", configuration->supportsETC2(), true},
        {"supports_S3TC", configuration->supportsS3TC(), true},
        {"supports_ATITC", configuration->supportsATITC(), false},
        {"supports_ASTC", configuration->supportsASTC(), true},
        {"supports_PVRTC", configuration->supportsPVRTC(), false},
        {"supports_BGRA8888", configuration->supportsBGRA8888(), true},
    };
    for (const Flag& flag : flags)
    {
        EXPECT_EQ(flag.cached, flag.expected) << flag.key;
        EXPECT_EQ(configuration->getValue(flag.key, Value()).asBool(), flag.expected) << flag.key;
    }
    EXPECT_TRUE(configuration->getValue("supports_OES_packed_depth_stencil", Value()).asBool());
    // The true default would show through if the key were missing, so false has to come from the
    // stored entry.
    EXPECT_FALSE(configuration->getValue("supports_OES_depth24", Value(true)).asBool());
    EXPECT_EQ(configuration->getValue("renderer", Value()).asString(), "Test GPU");
    // The test does not set this answer or the vertex attribute limit below; both come from the
    // reset device answers.
    EXPECT_EQ(configuration->getValue("version", Value()).asString(), "iOS_GPUFamily3_v1");
    EXPECT_EQ(configuration->getValue("max_texture_size", Value()).asInt(), 4096);
    EXPECT_EQ(configuration->getValue("max_vertex_attributes", Value()).asInt(), 31);

    // A second gathering refreshes the entries in place.
    platform::metal::setFeature(Feature::ETC1, true);
    configuration->gatherGPUInfo();
    EXPECT_TRUE(configuration->supportsETC1());
    EXPECT_TRUE(configuration->getValue("supports_ETC1", Value()).asBool());
    // The first and last occurrence coincide, so the second gathering has not listed the key
    // twice.
    EXPECT_EQ(configuration->getInfo().find("supports_ETC1"),
              configuration->getInfo().rfind("supports_ETC1"));

    // The maximum texture size is asked from the device every time.
    platform::metal::deviceAnswers().maxTextureSize = 8192;
    // No gathering happens between the change and this call, so a value cached at 4096 would fail
    // here.
    EXPECT_EQ(configuration->getMaxTextureSize(), 8192);
}

TEST_F(ConfigurationTest, DestroyingStartsAfresh)
{
    Configuration::getInstance()->gatherGPUInfo();
    EXPECT_TRUE(Configuration::getInstance()->supportsETC1());
    Configuration::destroyInstance();
    // The second call finds no instance and must do nothing.
    Configuration::destroyInstance();
    // The device answers still have ETC1 on, so false here means that the new instance has not
    // gathered them.
    EXPECT_FALSE(Configuration::getInstance()->supportsETC1());
    const Value fallback(7);
    EXPECT_EQ(&Configuration::getInstance()->getValue("max_texture_size", fallback), &fallback);
    // The engine entries, unlike the device ones, are back as soon as the instance is created.
    EXPECT_EQ(Configuration::getInstance()->getValue("kiln.build_type", fallback).asString(), "RELEASE");
}
