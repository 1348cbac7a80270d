/*
 * Reads texture atlases, from the fixture file or from text in memory, and checks the pages and
 * regions that come out. A recording loader notes which texture paths are loaded and what is
 * unloaded, so the tests can tell what the atlas asks for as well as what it stores. Other tests
 * pass a null loader and look at the parsed values alone. Faulty input is expected to leave empty
 * or unknown values in an atlas that can still be used.
 */
#include <gtest/gtest.h>

#include "tests/platform/spine/SpineTestSupport.h"

namespace spine::testing
{
namespace
{

// The folder is put in front of page names to make texture paths, so "a.png" is loaded as
// "art/a.png". The atlas gets a raw pointer to the loader, which therefore has to outlive it.
Owned<Atlas> atlasOf(const std::string& text, TextureLoader* loader, const std::string& folder = "art/")
{
    return makeOwned<Atlas>(__FILE__, __LINE__, text.data(), static_cast<int>(text.size()), String(folder),
                            loader);
}

TEST(SpineAtlasTest, ReadsPagesRegionsAndTheirTextureCoordinates)
{
    RecordingTextureLoader loader;
    {
        // The inner scope destroys the atlas before the last check, since its destructor is what
        // unloads the page texture.
        Owned<Atlas> atlas =
            makeOwned<Atlas>(__FILE__, __LINE__, String(spineFixture("spinner.atlas")), &loader);
        ASSERT_EQ(atlas->getPages().size(), 1u);
        const AtlasPage& page = *atlas->getPages()[0];
        EXPECT_EQ(page.texturePath.str(), spineFixture("spinner.png"));
        EXPECT_EQ(page.minFilter, TextureFilter::Linear);
        EXPECT_EQ(page.uWrap, TextureWrap::ClampToEdge);
        EXPECT_EQ(atlas->getRegions().size(), 5u);
        const AtlasRegion* glow = atlas->findRegion(String("glow"));
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->page, &page);
        EXPECT_FLOAT_EQ(glow->u, 0.25f);
        EXPECT_FLOAT_EQ(glow->u2, 0.5f);
        EXPECT_FLOAT_EQ(glow->v, 0.0f);
        EXPECT_FLOAT_EQ(glow->v2, 1.0f);
        EXPECT_EQ(glow->originalWidth, 16);
        EXPECT_EQ(atlas->findRegion(String("nope")), nullptr);
        EXPECT_EQ(loader.loaded, (std::vector<std::string>{spineFixture("spinner.png")}));
    }
    EXPECT_EQ(loader.unloaded, (std::vector<int>{1}));
}

TEST(SpineAtlasTest, FiltersAndWrapsByTheirLines)
{
    RecordingTextureLoader loader;
    // Page a gives the min filter before the mag filter and repeats in x only. Page b names a
    // single filter, and page c has no size line and a filter name that does not exist.
    const auto atlas =
        atlasOf("a.png\nsize: 8,8\nfilter: MipMapLinearNearest, MipMapNearestLinear\nrepeat: x\n\n"
                "b.png\nsize: 8,8\nfilter: Nearest\nrepeat: xy\n\nc.png\nfilter: Bogus,Linear\n",
                &loader);
    ASSERT_EQ(atlas->getPages().size(), 3u);
    const AtlasPage& a = *atlas->getPages()[0];
    EXPECT_EQ(a.minFilter, TextureFilter::MipMapLinearNearest);
    EXPECT_EQ(a.magFilter, TextureFilter::MipMapNearestLinear);
    EXPECT_EQ(a.uWrap, TextureWrap::Repeat);
    EXPECT_EQ(a.vWrap, TextureWrap::ClampToEdge);
    const AtlasPage& b = *atlas->getPages()[1];
    EXPECT_EQ(b.magFilter, TextureFilter::Nearest);
    EXPECT_EQ(b.vWrap, TextureWrap::Repeat);
    // An unknown filter name becomes Unknown, and the page is still kept and its texture loaded.
    EXPECT_EQ(atlas->getPages()[2]->minFilter, TextureFilter::Unknown);
    EXPECT_EQ(loader.loaded, (std::vector<std::string>{"art/a.png", "art/b.png", "art/c.png"}));
}

TEST(SpineAtlasTest, RotatedAndTrimmedRegions)
{
    const auto atlas =
        atlasOf("p.png\nsize: 100, 50\nr\n  bounds: 10, 0, 20, 40\n  rotate: true\n  offsets: 2, 3, 30, 50\n",
                nullptr);
    const AtlasRegion* r = atlas->findRegion(String("r"));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->rotate);
    // Packed turned: 40 wide on the page, 20 high.
    EXPECT_FLOAT_EQ(r->u2, 0.5f);
    // Turned, the region spans (10 + 40) / 100 = 0.5 across and 20 / 50 = 0.4 down. Without the
    // swap of width and height the results would be 0.3 and 0.8.
    EXPECT_FLOAT_EQ(r->v2, 0.4f);
    EXPECT_EQ(r->offsetX, 2);
    EXPECT_EQ(r->originalHeight, 50);
}

TEST(SpineAtlasTest, PageNamesThatLeaveTheFolderAreRefused)
{
    RecordingTextureLoader loader;
    const auto atlas = atlasOf("../secret.png\n\n/etc/passwd\n\nsub/../../x.png\n\nok/fine.png\n", &loader);
    // A refused page stays in the list with an empty path and is never passed to the loader. The
    // third name goes into a folder but climbs out by one more level; the last stays inside and
    // loads.
    ASSERT_EQ(atlas->getPages().size(), 4u);
    EXPECT_TRUE(atlas->getPages()[0]->texturePath.isEmpty());
    EXPECT_TRUE(atlas->getPages()[1]->texturePath.isEmpty());
    EXPECT_TRUE(atlas->getPages()[2]->texturePath.isEmpty());
    EXPECT_EQ(loader.loaded, (std::vector<std::string>{"art/ok/fine.png"}));
}

TEST(SpineAtlasTest, GarbageGivesAtMostEmptyRegions)
{
    // The region comes before any page, and its bounds hold a word, a negative number and a width
    // too large for a 32-bit int. Whatever is kept of it must not have a negative size.
    const std::string junk = "region before page\n  bounds: x, -5, 99999999999999, 7\n\n\x01\x02:\n::\n";
    const auto atlas = atlasOf(junk, nullptr);
    for (const auto& region : atlas->getRegions())
    {
        EXPECT_GE(region->width, 0);
        EXPECT_GE(region->height, 0);
    }
    // A file that cannot be read gives an atlas without pages.
    const auto missing = makeOwned<Atlas>(__FILE__, __LINE__, String("/nonexistent/a.atlas"), nullptr);
    EXPECT_TRUE(missing->getPages().empty());
}

} // namespace
} // namespace spine::testing
