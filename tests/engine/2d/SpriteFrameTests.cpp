/*
 * Follows sprite frames from a sheet on disk to their use by name. Polygon meshes and single
 * frames come first, with their ownership rules and the conversion between pixels and points; then
 * the plist loader and the cache that stores its frames; last the animation cache built on top.
 * The cache ties each name to the sheet that brought it, and a sheet counts as loaded only while
 * it is complete, which decides whether a later call reads the file again. Where a test depends on
 * reference counts it drains the autorelease pool first, so that only lasting owners are counted.
 */
#include <cmath>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/SpriteSheetLoader.h"
#include "engine/base/Data.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/TextureTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

// ---- Polygon info -------------------------------------------------------------------------------------

TEST(PolygonInfo, CopiesOwnDeepCopiesOfBorrowedArrays)
{
    TexturedQuad quad{};
    quad.tl.vertices = Vec3(1, 2, 0);
    PolygonInfo borrowed;
    // Only the address of the quad is stored here, so the quad has to outlive this object; the
    // copy made further down is free of that rule.
    borrowed.setQuad(&quad);
    EXPECT_FALSE(borrowed.isVertsOwner());
    EXPECT_EQ(borrowed.triangles.vertCount, 4u);
    EXPECT_THAT(std::vector<unsigned short>(borrowed.triangles.indices, borrowed.triangles.indices + 6),
                ElementsAre(0, 1, 2, 3, 2, 1));

    PolygonInfo copy(borrowed);
    EXPECT_TRUE(copy.isVertsOwner());
    EXPECT_NE(copy.triangles.verts, &quad.tl);
    // Changing the source after the copy shows whether the arrays are shared: a shallow copy would
    // now read (9, 9, 9).
    quad.tl.vertices = Vec3(9, 9, 9);
    EXPECT_EQ(copy.triangles.verts[0].vertices, Vec3(1, 2, 0)) << "the copy does not follow the quad";
    EXPECT_THAT(std::vector<unsigned short>(copy.triangles.indices, copy.triangles.indices + 6),
                ElementsAre(0, 1, 2, 3, 2, 1));

    // The reference lets the object be assigned to itself without writing copy = copy, which
    // compilers warn about. An assignment that freed its arrays before copying them would lose the
    // vertices here.
    PolygonInfo& self = copy;
    copy = self;
    EXPECT_EQ(copy.triangles.verts[0].vertices, Vec3(1, 2, 0)) << "self-assignment keeps the arrays";
    // Taking over an empty value has to drop the old arrays as well; a count left at 4 would
    // describe vertices that are gone.
    copy = PolygonInfo();
    EXPECT_EQ(copy.triangles.vertCount, 0u);
}

// ---- Sprite frames ------------------------------------------------------------------------------------

class SpriteFrameTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        texture = test::blankTexture(256, 256);
    }
    RefPtr<Texture2D> texture;
};

TEST_F(SpriteFrameTest, KeepsPixelsAndPointsAtTheContentScale)
{
    director->setContentScaleFactor(2);
    // This form takes pixels, and at a scale of 2 the point values are half of them: x 10 becomes
    // 5, the offset (4, -6) becomes (2, -3).
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(texture, Rect(10, 20, 64, 32), true, Vec2(4, -6), Size(70, 40));
    EXPECT_EQ(frame->getRect(), Rect(5, 10, 32, 16));
    EXPECT_EQ(frame->getRectInPixels(), Rect(10, 20, 64, 32));
    EXPECT_EQ(frame->getOffset(), Vec2(2, -3));
    EXPECT_EQ(frame->getOriginalSize(), Size(35, 20));
    EXPECT_TRUE(frame->isRotated());
    EXPECT_EQ(frame->getTexture(), texture.get());

    // This form takes points, so the conversion runs the other way, 50 to 100 pixels. The offset
    // defaults to zero and the original size to that of the rect.
    SpriteFrame* points = SpriteFrame::create(texture, Rect(0, 0, 50, 50));
    EXPECT_EQ(points->getRectInPixels(), Rect(0, 0, 100, 100));
    EXPECT_EQ(points->getOffsetInPixels(), Vec2::ZERO);
    EXPECT_EQ(points->getOriginalSizeInPixels(), Size(100, 100));
    EXPECT_FALSE(points->isRotated());
}

TEST_F(SpriteFrameTest, AnchorAndPolygonAreOptional)
{
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 8, 8));
    EXPECT_FALSE(frame->hasAnchorPoint());
    // An unset anchor reads as NaN, because (0, 0) is an anchor someone may want. Ask
    // hasAnchorPoint first: NaN would spread through any position computed from it.
    EXPECT_TRUE(std::isnan(frame->getAnchorPoint().y));
    frame->setAnchorPoint(Vec2(0.5f, 0));
    EXPECT_TRUE(frame->hasAnchorPoint());
    EXPECT_FALSE(frame->hasPolygonInfo());

    PolygonInfo mesh;
    ASSERT_TRUE(SpriteSheetLoader::buildPolygonInfo(Size(8, 8), Size(8, 8), {0, 0, 8, 0, 8, 8},
                                                    {0, 0, 8, 0, 8, 8}, {0, 1, 2}, mesh));
    frame->setPolygonInfo(mesh);
    EXPECT_TRUE(frame->hasPolygonInfo());
    // The local mesh is changed after it was handed over; vertex 0 had x = 0, and the frame must
    // still show that.
    mesh.triangles.verts[0].vertices.x = 99;
    EXPECT_EQ(frame->getPolygonInfo().triangles.verts[0].vertices.x, 0.0f) << "the frame keeps its own copy";

    // Rect, texture and mesh are carried over but the anchor is not, so a caller who needs it has
    // to set it on the clone.
    SpriteFrame* copy = frame->clone();
    EXPECT_FALSE(copy->hasAnchorPoint()) << "a clone has no anchor";
    EXPECT_TRUE(copy->hasPolygonInfo());
    EXPECT_EQ(copy->getRect(), frame->getRect());
    EXPECT_EQ(copy->getTexture(), texture.get());
}

TEST_F(SpriteFrameTest, PolygonsAreBuiltOnlyFromListsThatMakeAMesh)
{
    director->setContentScaleFactor(1);
    PolygonInfo mesh;
    // The first size divides the texture positions and the second flips y. Seven integers give
    // three whole pairs, and a y of 0 in the file becomes 10 - 0 = 10, so the mesh has y pointing
    // up.
    ASSERT_TRUE(SpriteSheetLoader::buildPolygonInfo(Size(20, 40), Size(10, 10), {0, 0, 10, 0, 10, 10, 7},
                                                    {2, 4, 12, 4, 12, 14}, {0, 1, 2}, mesh));
    ASSERT_EQ(mesh.triangles.vertCount, 3u) << "a trailing odd integer is ignored";
    EXPECT_EQ(mesh.triangles.verts[0].vertices, Vec3(0, 10, 0)) << "y grows downwards in the file";
    EXPECT_EQ(mesh.triangles.verts[1].vertices, Vec3(10, 10, 0));
    EXPECT_EQ(mesh.triangles.verts[2].vertices, Vec3(10, 0, 0));
    // The texture positions are divided by the 20 x 40 size and not flipped: 12 / 20 = 0.6 and 14
    // / 40 = 0.35.
    EXPECT_FLOAT_EQ(mesh.triangles.verts[2].texCoords.u, 12.0f / 20);
    EXPECT_FLOAT_EQ(mesh.triangles.verts[2].texCoords.v, 14.0f / 40);
    EXPECT_EQ(mesh.triangles.verts[0].colors, Color4B(255, 255, 255, 255));
    EXPECT_EQ(mesh.getRect(), Rect(0, 0, 10, 10));

    struct Bad
    {
        const char* why;
        std::vector<int> vertices, uv, triangles;
    };
    // The value -65535 becomes 1 when cut to an unsigned 16-bit index, which would look valid
    // among three vertices. The range has to be checked on the integer before it is narrowed.
    const Bad bad[] = {
        {"index beyond the vertices", {0, 0, 1, 0, 1, 1}, {0, 0, 1, 0, 1, 1}, {0, 1, 3}},
        {"negative index", {0, 0, 1, 0, 1, 1}, {0, 0, 1, 0, 1, 1}, {0, -65535, 2}},
        {"too few texture positions", {0, 0, 1, 0, 1, 1}, {0, 0, 1, 0}, {0, 1, 2}},
        {"not whole triangles", {0, 0, 1, 0, 1, 1}, {0, 0, 1, 0, 1, 1}, {0, 1}},
        {"no vertices", {}, {}, {}},
    };
    for (const Bad& b : bad)
    {
        // A fresh object for each case shows that a refused list leaves the output as it was, so a
        // caller can go on with the plain frame.
        PolygonInfo untouched;
        EXPECT_FALSE(SpriteSheetLoader::buildPolygonInfo(Size(1, 1), Size(1, 1), b.vertices, b.uv,
                                                         b.triangles, untouched))
            << b.why;
        EXPECT_EQ(untouched.triangles.vertCount, 0u) << b.why;
    }
}

// ---- The frame cache ----------------------------------------------------------------------------------

class SpriteFrameCacheTest : public SpriteFrameTest
{
protected:
    void SetUp() override
    {
        SpriteFrameTest::SetUp();
        // As with any change of the resource root, the old FileUtils has to go afterwards, so that
        // paths are resolved from the fixtures folder.
        platform::filesystem::setResourceRoot(VELMORA_FIXTURES_DIR);
        FileUtils::destroyInstance();
        cache = SpriteFrameCache::getInstance();
        // Blank textures are put into the cache under the very paths the sheets resolve to, so the
        // loader finds them by key and no image has to be decoded. A new sheet fixture needs its
        // texture path in this list.
        for (const char* name :
             {"atlas.png", "sheets/atlas.png", "sheets/hero.png", "sheets/format0.png", "sheets/format2.png",
              "sheets/unknown-format.png", "sheets/shares-one.png", "sheets/frames-not-a-dictionary.png"})
        {
            ASSERT_NE(test::cacheBlankTexture(director->getTextureCache(), name, 256, 256), nullptr);
        }
    }

    void TearDown() override
    {
        SpriteFrameTest::TearDown();
        // FileUtils is dropped here too, so that the next test does not resolve its paths from the
        // fixtures folder.
        FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
    }

    // Makes a sheet record with only a path and no file behind it, for tests that insert frames by
    // hand. It does not count as loaded until its full flag is set.
    std::shared_ptr<SpriteSheet> sheetAt(const std::string& path)
    {
        auto sheet = std::make_shared<SpriteSheet>();
        sheet->path = path;
        return sheet;
    }

    SpriteFrameCache* cache = nullptr;
};

TEST_F(SpriteFrameCacheTest, Format0ReadsNumbersAndTheMagnitudeOfTheUntrimmedSize)
{
    cache->addSpriteFramesWithFile("sheets/format0.plist");
    SpriteFrame* coin = cache->getSpriteFrameByName("coin");
    ASSERT_NE(coin, nullptr) << "no metadata: the texture is the sheet path with .png";
    EXPECT_EQ(coin->getRectInPixels(), Rect(4, 8, 30, 20));
    EXPECT_EQ(coin->getOffsetInPixels(), Vec2(1.5f, -2));
    EXPECT_EQ(coin->getOriginalSizeInPixels(), Size(40, 24));
    EXPECT_FALSE(coin->isRotated());
    ASSERT_NE(cache->getSpriteFrameByName("empty"), nullptr) << "missing keys read as zero";
    EXPECT_EQ(cache->getSpriteFrameByName("empty")->getRect(), Rect::ZERO);
    EXPECT_EQ(cache->getSpriteFrameByName("not a frame"), nullptr)
        << "an entry that is no dictionary is skipped";
    // The skipped entry does not make the sheet incomplete: it counts as loaded once the reading
    // is through.
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheets/format0.plist"));
}

TEST_F(SpriteFrameCacheTest, Formats1And2ReadStringForms)
{
    cache->addSpriteFramesWithFile("sheets/format1.plist");
    SpriteFrame* one = cache->getSpriteFrameByName("one");
    ASSERT_NE(one, nullptr) << "the texture file name is taken beside the sheet";
    EXPECT_EQ(one->getRectInPixels(), Rect(1, 2, 3, 4));
    EXPECT_EQ(one->getOffsetInPixels(), Vec2(1, 2));
    EXPECT_EQ(one->getOriginalSizeInPixels(), Size(5, 6));
    EXPECT_FALSE(one->isRotated()) << "format 1 frames are never rotated";
    SpriteFrame* broken = cache->getSpriteFrameByName("broken");
    ASSERT_NE(broken, nullptr);
    // The frame is registered all the same, with zeros for its rect, offset and size, so a lookup
    // by name gives an empty frame and not null.
    EXPECT_EQ(broken->getRectInPixels(), Rect::ZERO);
    EXPECT_EQ(broken->getOffsetInPixels(), Vec2::ZERO);
    EXPECT_EQ(broken->getOriginalSizeInPixels(), Size::ZERO);

    cache->addSpriteFramesWithFile("sheets/format2.plist");
    ASSERT_NE(cache->getSpriteFrameByName("turned"), nullptr) << "a format given as text converts";
    EXPECT_TRUE(cache->getSpriteFrameByName("turned")->isRotated());
    EXPECT_FALSE(cache->getSpriteFrameByName("upright")->isRotated()) << "\"false\" as text is false";
}

TEST_F(SpriteFrameCacheTest, Format3AddsAliasesMeshesAndAnchors)
{
    cache->addSpriteFramesWithFile("sheets/format3.plist");
    // Draining drops the references left from creation, so the count below shows the cache's own:
    // one each for hero, a and b.
    drain();
    SpriteFrame* hero = cache->getSpriteFrameByName("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("a"), hero);
    EXPECT_EQ(cache->getSpriteFrameByName("b"), hero);
    EXPECT_EQ(hero->getReferenceCount(), 3u) << "one reference per name; the repeated alias is taken once";
    EXPECT_EQ(hero->getRectInPixels(), Rect(2, 4, 10, 10))
        << "the origin of textureRect, the size of spriteSize";
    EXPECT_EQ(hero->getOffsetInPixels(), Vec2(1, -1));
    EXPECT_EQ(hero->getAnchorPoint(), Vec2(0.5f, 0));
    ASSERT_TRUE(hero->hasPolygonInfo());
    const Triangles& mesh = hero->getPolygonInfo().triangles;
    ASSERT_EQ(mesh.vertCount, 3u);
    // The file's y is measured from the top of the 10-unit frame, so a y of 0 arrives here as 10
    // and a y of 10 as 0.
    EXPECT_EQ(mesh.verts[0].vertices, Vec3(0, 10, 0));
    EXPECT_EQ(mesh.verts[1].vertices, Vec3(10, 10, 0));
    EXPECT_EQ(mesh.verts[2].vertices, Vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(mesh.verts[1].texCoords.u, 12.0f / 20) << "texture positions over the metadata size";
    EXPECT_FLOAT_EQ(mesh.verts[2].texCoords.v, 14.0f / 40);

    // These frames have polygon data that cannot make a mesh. Only the mesh is dropped; the name,
    // the rect and the other values are kept.
    for (const char* name : {"wild index", "short uv", "negative index"})
    {
        SpriteFrame* plain = cache->getSpriteFrameByName(name);
        ASSERT_NE(plain, nullptr) << name;
        EXPECT_FALSE(plain->hasPolygonInfo()) << name << ": a bad polygon keeps the plain frame";
        EXPECT_EQ(plain->getRectInPixels(), Rect(0, 0, 4, 4)) << name;
    }
    EXPECT_TRUE(cache->getSpriteFrameByName("negative index")->isRotated())
        << "missing aliases are no aliases";
}

TEST_F(SpriteFrameCacheTest, SheetsOutsideTheFormatAddNothing)
{
    cache->addSpriteFramesWithFile("sheets/unknown-format.plist");
    cache->addSpriteFramesWithFile("sheets/frames-not-a-dictionary.plist");
    cache->addSpriteFramesWithFile("sheets/missing.plist");
    // The number picks the loader. The plist loader is registered under id 1, so asking for 2
    // finds none and the otherwise valid sheet is not read.
    cache->addSpriteFramesWithFile("sheets/format1.plist", 2);
    EXPECT_EQ(cache->getFrameCount(), 0u);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheets/unknown-format.plist"));

    // The sheet resolves to this texture, which exists only because SetUp cached it; without the
    // entry the load gives up before it records anything.
    director->getTextureCache()->removeTextureForKey("sheets/atlas.png");
    cache->addSpriteFramesWithFile("sheets/format1.plist");
    EXPECT_EQ(cache->getFrameCount(), 0u) << "no texture: no frames and no sheet record";
}

TEST_F(SpriteFrameCacheTest, TheGivenTextureFileNameIsUsedAsPassed)
{
    // SetUp caches both atlas.png and sheets/atlas.png. The name is not joined to the sheet's
    // folder here, unlike the name found in a sheet's metadata.
    cache->addSpriteFramesWithFile("sheets/format1.plist", std::string_view("atlas.png"));
    EXPECT_NE(cache->getSpriteFrameByName("one"), nullptr);
    // Without the clear, the frame from the first load would still answer to its name and hide the
    // failure of the second.
    cache->clear();
    cache->addSpriteFramesWithFile("sheets/format1.plist", std::string_view("nowhere.png"));
    EXPECT_EQ(cache->getSpriteFrameByName("one"), nullptr);
}

TEST_F(SpriteFrameCacheTest, AFrameNameAlreadyCachedKeepsItsFirstFrame)
{
    cache->addSpriteFramesWithFile("sheets/format1.plist");
    SpriteFrame* first = cache->getSpriteFrameByName("one");
    // This sheet also defines the name one. The frame already cached wins, and the new sheet does
    // not become its owner, so removing that sheet below must leave the name alone.
    cache->addSpriteFramesWithFile("sheets/shares-one.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("one"), first);
    EXPECT_NE(cache->getSpriteFrameByName("only here"), nullptr);
    EXPECT_TRUE(cache->removeSpriteFramesFromFile("sheets/shares-one.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("one"), first) << "the skipped name belongs to the first sheet";
}

TEST_F(SpriteFrameCacheTest, RemovingNamesAndSheets)
{
    cache->addSpriteFramesWithFile("sheets/format3.plist");
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheets/format3.plist"));
    // Dropping one alias removes that name only; the frame lives on under hero and b, but its
    // sheet now has a gap and no longer counts as loaded.
    EXPECT_TRUE(cache->removeSpriteFrameByName("a"));
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheets/format3.plist")) << "no longer complete";
    EXPECT_NE(cache->getSpriteFrameByName("hero"), nullptr);
    EXPECT_FALSE(cache->removeSpriteFrameByName("never registered"));

    // The file is read a second time, but hero is still cached, so its entry is passed over
    // together with its aliases, and a does not come back.
    cache->addSpriteFramesWithFile("sheets/format3.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("a"), nullptr)
        << "an incomplete sheet is read again, cached names kept";

    EXPECT_TRUE(cache->removeSpriteFramesFromFile("sheets/format3.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("hero"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("b"), nullptr);
    EXPECT_EQ(cache->getFrameCount(), 0u);
    // The first removal took the sheet record with it, so there is nothing left to remove and the
    // answer is false.
    EXPECT_FALSE(cache->removeSpriteFramesFromFile("sheets/format3.plist"));

    auto sheet = sheetAt("two.plist");
    cache->insertFrame(sheet, "x", SpriteFrame::create(texture, Rect(0, 0, 1, 1)));
    cache->insertFrame(sheet, "y", SpriteFrame::create(texture, Rect(0, 0, 1, 1)));
    // A loader would set this at the end of its reading. Here the frames are inserted by hand, so
    // the test marks the sheet complete itself.
    sheet->full = true;
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("two.plist"));
    // Removing the names one by one empties the sheet, and the record must not stay behind without
    // frames.
    cache->removeSpriteFrameByName("x");
    cache->removeSpriteFrameByName("y");
    EXPECT_FALSE(cache->removeSpriteFramesFromFile("two.plist"))
        << "the last name took the sheet record along";
}

TEST_F(SpriteFrameCacheTest, UnusedFramesGoAndUsedOnesStay)
{
    auto sheet = sheetAt("s.plist");
    RefPtr<SpriteFrame> shown(SpriteFrame::create(texture, Rect(0, 0, 1, 1)));
    cache->insertFrame(sheet, "shown", shown);
    SpriteFrame* aliased = SpriteFrame::create(texture, Rect(0, 0, 2, 2));
    cache->insertFrame(sheet, "name", aliased);
    cache->insertFrame(sheet, "alias", aliased);
    cache->insertFrame(sheet, "loose", SpriteFrame::create(texture, Rect(0, 0, 3, 3)));
    // After the drain the counts are shown 2 (the test and the cache), the aliased frame 2 (two
    // names) and loose 1, so only loose counts as unused. Without the drain the references from
    // creation would keep it too.
    drain();
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("shown"), shown.get());
    EXPECT_NE(cache->getSpriteFrameByName("name"), nullptr) << "two entries: two references, so used";
    EXPECT_EQ(cache->getSpriteFrameByName("loose"), nullptr);

    // The same frame replaces itself under its name. The old entry gives up its reference and the
    // new one takes one, so the count stays at 2: the cache and the test's pointer.
    cache->insertFrame(sheet, "shown", shown);
    EXPECT_EQ(cache->getSpriteFrameByName("shown"), shown.get()) << "inserting a frame again keeps it alive";
    EXPECT_EQ(shown->getReferenceCount(), 2u);
}

TEST_F(SpriteFrameCacheTest, UnusedSheetsGoWholeAndASheetWithAShownFrameStaysWhole)
{
    auto used = sheetAt("used.plist");
    RefPtr<SpriteFrame> shown(SpriteFrame::create(texture, Rect(0, 0, 1, 1)));
    cache->insertFrame(used, "shown", shown);
    // Nobody outside the cache holds this frame. On its own it would count as unused, but here a
    // sheet is kept or dropped as a whole, and shown keeps it.
    cache->insertFrame(used, "later", SpriteFrame::create(texture, Rect(0, 0, 2, 2)));
    auto unused = sheetAt("unused.plist");
    SpriteFrame* inset = SpriteFrame::create(texture, Rect(0, 0, 3, 3));
    cache->insertFrame(unused, "inset", inset);
    // The insets are stored in the texture for each frame, and the texture outlives the sheet, so
    // dropping the frame has to clear its entry there too.
    texture->setCapInsets(inset, Rect(1, 1, 1, 1));
    drain();
    cache->removeUnusedSpriteSheets();
    EXPECT_EQ(cache->getSpriteFrameByName("shown"), shown.get());
    EXPECT_NE(cache->getSpriteFrameByName("later"), nullptr) << "its sheet has a frame in use";
    EXPECT_EQ(cache->getSpriteFrameByName("inset"), nullptr);
    EXPECT_FALSE(cache->removeSpriteFramesFromFile("unused.plist")) << "the sheet record went too";
    EXPECT_EQ(texture->getCapInsets(inset), texture->getCapInsets(nullptr)) << "its insets went with it";
}

TEST_F(SpriteFrameCacheTest, LoadersRegisterOncePerFormat)
{
    // It inherits the plist loader's format id and so competes for a place already taken; the
    // counter would tell if the cache ever called it.
    class CountingLoader : public PlistSpriteSheetLoader
    {
    public:
        explicit CountingLoader(int* loads) : _loads(loads) {}
        using PlistSpriteSheetLoader::load;
        void load(std::string_view, SpriteFrameCache&) override { ++*_loads; }
        int* _loads;
    };
    int loads = 0;
    cache->registerSpriteSheetLoader(std::make_shared<CountingLoader>(&loads));
    cache->addSpriteFramesWithFile("sheets/format1.plist");
    EXPECT_EQ(loads, 0) << "the first loader for id 1 stays";
    EXPECT_NE(cache->getSpriteFrameByName("one"), nullptr);
}

TEST_F(SpriteFrameCacheTest, SheetsFromMemoryShareOnePseudoPath)
{
    Data content = FileUtils::getInstance()->getDataFromFile("sheets/format1.plist");
    // The bytes come with their texture, so no texture path is looked up. With no file path
    // either, the sheet is recorded under a fixed one shared by all sheets from memory.
    cache->addSpriteFramesWithFileContent(content, texture);
    EXPECT_NE(cache->getSpriteFrameByName("one"), nullptr);
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(SpriteFrameCache::CONTENT_SHEET_PATH));
    EXPECT_TRUE(cache->removeSpriteFrameByName("one"));
    // For a file, a complete sheet is not read again; bytes are read on each call, which here
    // brings back the name just removed.
    cache->addSpriteFramesWithFileContent(content, texture);
    EXPECT_NE(cache->getSpriteFrameByName("one"), nullptr) << "no already-loaded test for bytes";
    // Empty bytes have to be accepted quietly: the call only has to return.
    cache->addSpriteFramesWithFileContent(Data(), texture);
}

TEST_F(SpriteFrameCacheTest, ReloadReplacesFramesOfAnIncompleteSheet)
{
    cache->addSpriteFramesWithFile("sheets/format3.plist");
    SpriteFrame* before = cache->getSpriteFrameByName("hero");
    cache->reloadSpriteFramesWithFile("sheets/format3.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("hero"), before) << "a complete sheet is not reloaded";
    // Removing the alias leaves hero in the cache but makes the sheet incomplete, which is what
    // allows the reload to do its work.
    cache->removeSpriteFrameByName("b");
    cache->reloadSpriteFramesWithFile("sheets/format3.plist");
    SpriteFrame* after = cache->getSpriteFrameByName("hero");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    // A reload replaces frames and sets their aliases again, so b is back. Adding the sheet a
    // second time would have kept the cached frame and left the alias missing.
    EXPECT_EQ(cache->getSpriteFrameByName("b"), after);
    EXPECT_FALSE(after->hasPolygonInfo()) << "a reload reads no mesh";
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheets/format3.plist"))
        << "and leaves the sheet incomplete";
}

TEST(PlistSpriteSheetLoader, PixelFormatNamesAndTexturePaths)
{
    using backend::PixelFormat;
    // The names in sheets differ from the engine's own: RGBA4444 stands for RGBA4 and I8 for L8,
    // so the lookup is a table of names and not a match on spelling.
    EXPECT_EQ(PlistSpriteSheetLoader::pixelFormatByName("RGBA4444"), PixelFormat::RGBA4);
    EXPECT_EQ(PlistSpriteSheetLoader::pixelFormatByName("RGBA5551"), PixelFormat::RGB5A1);
    EXPECT_EQ(PlistSpriteSheetLoader::pixelFormatByName("ALPHA_INTENSITY"), PixelFormat::LA8);
    EXPECT_EQ(PlistSpriteSheetLoader::pixelFormatByName("I8"), PixelFormat::L8);
    EXPECT_EQ(PlistSpriteSheetLoader::pixelFormatByName("RGB888"), PixelFormat::RGB8);
    EXPECT_EQ(PlistSpriteSheetLoader::pixelFormatByName("rgba4444"), std::nullopt) << "case-sensitive";
    // An unknown name gives no value instead of a default format, so the caller can tell it from a
    // real one.
    EXPECT_EQ(PlistSpriteSheetLoader::pixelFormatByName(""), std::nullopt);

    ValueMap noMetadata;
    // Without metadata the sheet's own path is used: its extension is replaced by .png, or .png is
    // added when there is none.
    EXPECT_EQ(PlistSpriteSheetLoader::texturePathFor(noMetadata, "ui/atlas.plist"), "ui/atlas.png");
    EXPECT_EQ(PlistSpriteSheetLoader::texturePathFor(noMetadata, "atlas"), "atlas.png");
    ValueMap metadata;
    metadata["textureFileName"] = Value("atlas.png");
    ValueMap withMetadata;
    withMetadata["metadata"] = Value(metadata);
    // The metadata gives only a file name, which is joined to the sheet's folder: Atlases/ and
    // atlas.png, with the sheet's own name, ui, playing no part.
    EXPECT_EQ(PlistSpriteSheetLoader::texturePathFor(withMetadata, "Atlases/ui.plist"), "Atlases/atlas.png");
}

// ---- Animations ---------------------------------------------------------------------------------------

TEST_F(SpriteFrameTest, AnimationCacheAnswersNullForMissingNames)
{
    AnimationCache* animations = AnimationCache::getInstance();
    EXPECT_EQ(animations->getAnimation("walk"), nullptr);
    // The null in the middle is left out when the animation is built, so three entries give two
    // frames and the frame at index 1 is frames[2].
    Vector<SpriteFrame*> frames{SpriteFrame::create(texture, Rect(0, 0, 1, 1)), nullptr,
                                SpriteFrame::create(texture, Rect(1, 0, 1, 1))};
    animations->addAnimation(Animation::createWithSpriteFrames(frames), "walk");
    ASSERT_NE(animations->getAnimation("walk"), nullptr);
    EXPECT_EQ(animations->getAnimation("walk")->getFrames().size(), 2u);
    EXPECT_EQ(animations->getAnimation("walk")->getFrames()[1]->getSpriteFrame(), frames[2]);
    animations->removeAnimation("walk");
    EXPECT_EQ(animations->getAnimation("walk"), nullptr);
    AnimationCache::destroyInstance();
    // The second call finds no instance and must do nothing.
    AnimationCache::destroyInstance();
    EXPECT_FALSE(AnimationCache::hasInstance());
    // Asking for the instance after it was destroyed makes a new one, which starts without
    // animations.
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("walk"), nullptr);
}

} // namespace
} // namespace kiln::testing
