/*
 * Checks font atlases, the cache that shares them and the layout that draws from them.
 * prepareLetters() puts new characters into pages of 512 x 512 pixels and records a definition for
 * each, which getLetterDefinition() and the label layout read, so preparing comes first. The cache
 * finds atlases by a key made from the font settings and holds one reference to each; a label adds
 * its own with retain() and gives it back through releaseAtlas(). The last part copies laid-out
 * quads into an image to see that positions and page rectangles fit together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/TTFConfig.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "tests/engine/2d/TextTestSupport.h"

namespace kiln
{
namespace
{

using testing::GameFonts;

class FontAtlasTest : public testing::TextTest
{
protected:
    // adopt() takes over the reference that createAtlas() hands to the caller, while the font is
    // wrapped the normal way. A font that cannot be created gives a null atlas and leaves font_ as
    // it was.
    RefPtr<FontAtlas> atlasFor(const char* path, float size, float outline = 0.f, bool distanceField = false,
                               GlyphSet glyphs = GlyphSet::Dynamic)
    {
        FontFreeType* font = FontFreeType::create(path, glyphs, "", distanceField, size, outline);
        if (font == nullptr)
            return nullptr;
        font_ = RefPtr<FontFreeType>(font);
        return RefPtr<FontAtlas>::adopt(font->createAtlas());
    }

    // The font of the latest successful atlasFor() call, kept so that tests can rasterize the same
    // glyph and compare it with its cell. Another call replaces it.
    RefPtr<FontFreeType> font_;
};

TEST_F(FontAtlasTest, PreparesEachNewCharacterOnce)
{
    RefPtr<FontAtlas> atlas = atlasFor(GameFonts::roboto, 24.f);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getPageCount(), 0u) << "the first preparation makes the first page";
    // The result tells whether anything was added: a letter given twice counts once, and one new
    // letter among known ones is enough for true.
    EXPECT_TRUE(atlas->prepareLetters(U"aa"));
    EXPECT_EQ(atlas->getLetterDefinitions().size(), 1u);
    EXPECT_EQ(atlas->getPageCount(), 1u);
    EXPECT_FALSE(atlas->prepareLetters(U"a"));
    EXPECT_TRUE(atlas->prepareLetters(U"ab"));
    EXPECT_EQ(atlas->getLetterDefinitions().size(), 2u);

    LetterDefinition a, b;
    ASSERT_TRUE(atlas->getLetterDefinition(U'a', a));
    ASSERT_TRUE(atlas->getLetterDefinition(U'b', b));
    const GlyphBitmap glyph = font_->rasterizeGlyph(U'a');
    // The cell is the glyph plus the 2-pixel edge; the next cell starts one pixel after it.
    EXPECT_FLOAT_EQ(a.width, glyph.rect.size.width + 2.f);
    EXPECT_FLOAT_EQ(a.height, glyph.rect.size.height + 2.f);
    EXPECT_FLOAT_EQ(a.offsetX, glyph.rect.origin.x - 1.f);
    // Counted from the top of the line: the ascender turns the glyph's position relative to the
    // baseline into one relative to the top, and the 1 makes room for the edge.
    EXPECT_FLOAT_EQ(a.offsetY, static_cast<float>(font_->getAscenderInPixels()) + glyph.rect.origin.y - 1.f);
    EXPECT_EQ(a.xAdvance, glyph.xAdvance);
    EXPECT_FLOAT_EQ(a.U, 0.f);
    // With a glyph 10 pixels wide, a's cell would be 12 and b would start at 13.
    EXPECT_FLOAT_EQ(b.U, a.width + 1.f);
    EXPECT_EQ(a.textureID, 0);
    EXPECT_FALSE(a.rotated);

    LetterDefinition untouched;
    // The 77 is a marker: a failed lookup must leave the caller's definition alone.
    untouched.xAdvance = 77;
    EXPECT_FALSE(atlas->getLetterDefinition(U'z', untouched));
    EXPECT_EQ(untouched.xAdvance, 77);
}

TEST_F(FontAtlasTest, SpaceIsValidWithoutACellAndZeroWidthSpaceIsNot)
{
    RefPtr<FontAtlas> atlas = atlasFor(GameFonts::fallback, 24.f);
    ASSERT_TRUE(atlas->prepareLetters(U" \u200B"));
    LetterDefinition space, zeroWidth;
    EXPECT_TRUE(atlas->getLetterDefinition(U' ', space));
    // No width but a positive advance: the space leaves a gap in the line and has nothing to draw.
    EXPECT_FLOAT_EQ(space.width, 0.f);
    EXPECT_GT(space.xAdvance, 0);
    EXPECT_FALSE(atlas->getLetterDefinition(U'\u200B', zeroWidth));
    // The pen moved one pixel for each.
    ASSERT_TRUE(atlas->prepareLetters(U"x"));
    LetterDefinition x;
    atlas->getLetterDefinition(U'x', x);
    // Both earlier cells are 0 wide, so the one-pixel gap after each takes the pen from 0 to 1 to
    // 2.
    EXPECT_FLOAT_EQ(x.U, 2.f);
}

TEST_F(FontAtlasTest, GlyphsFillRowsAndThenNewPages)
{
    RefPtr<FontAtlas> atlas = atlasFor(GameFonts::korean, 64.f);
    std::u32string hangul;
    // 120 syllables from the start of the Hangul block. With cells of about 64 pixels a page takes
    // some 8 rows of 8, so they cannot all fit on the first page.
    for (char32_t c = 0xAC00; c < 0xAC00 + 120; ++c)
        hangul += c;
    ASSERT_TRUE(atlas->prepareLetters(hangul));
    ASSERT_GE(atlas->getPageCount(), 2u);
    std::vector<int> pagesUsed;
    // The letters are read back in the order they were prepared, so each is compared with the one
    // placed before it. Starting at -1 keeps the first glyph from passing for a row break.
    float previousU = -1.f;
    int previousPage = 0;
    bool rowBreakSeen = false;
    for (char32_t c : hangul)
    {
        LetterDefinition d;
        ASSERT_TRUE(atlas->getLetterDefinition(c, d));
        EXPECT_LE(d.U + d.width, 512.f);
        EXPECT_LE(d.V + d.height, 512.f);
        EXPECT_NE(atlas->getTexture(d.textureID), nullptr);
        // A smaller U on the same page means that the pen went back to the left edge for a new
        // row.
        if (d.textureID == previousPage && d.U < previousU)
            rowBreakSeen = true;
        if (d.textureID != previousPage)
        {
            EXPECT_EQ(d.textureID, previousPage + 1) << "pages are numbered without gaps";
            EXPECT_FLOAT_EQ(d.V, 0.f) << "a new page starts at its top";
        }
        previousPage = d.textureID;
        previousU = d.U;
    }
    EXPECT_TRUE(rowBreakSeen);
    EXPECT_EQ(atlas->getTexture(0)->getPixelFormat(), backend::PixelFormat::A8);
    EXPECT_EQ(atlas->getTexture(0)->getPixelWidth(), 512);
}

TEST_F(FontAtlasTest, AGlyphWiderThanAPageIsCutToThePage)
{
    RefPtr<FontAtlas> atlas = atlasFor(GameFonts::roboto, 900.f);
    // x goes first so that the pen has left the edge when W arrives. W is wider than a page, yet
    // it must still start at U 0 instead of being placed after x.
    ASSERT_TRUE(atlas->prepareLetters(U"xW"));
    LetterDefinition w;
    ASSERT_TRUE(atlas->getLetterDefinition(U'W', w));
    EXPECT_GT(font_->rasterizeGlyph(U'W').width, 512);
    EXPECT_FLOAT_EQ(w.U, 0.f);
    EXPECT_LE(w.U + w.width, 512.f);
    EXPECT_LE(w.V + w.height, 512.f);
    // The page has one byte per pixel. Finding full ink in it shows that an oversized glyph does
    // not leave the page blank.
    const std::vector<unsigned char>& page = atlas->getCurrentPagePixels();
    ASSERT_EQ(page.size(), 512u * 512u);
    EXPECT_TRUE(std::any_of(page.begin(), page.end(), [](unsigned char v) { return v == 255; }));
}

TEST_F(FontAtlasTest, OutlinedPagesCarryTheOutlineInRedAndTheFillInAlpha)
{
    RefPtr<FontAtlas> atlas = atlasFor(GameFonts::roboto, 40.f, 2.f);
    EXPECT_EQ(atlas->getPagePixelFormat(), backend::PixelFormat::LA8);
    // An outline of 2 pixels needs room above and below the line, 2 x 2 = 4.
    EXPECT_FLOAT_EQ(atlas->getLineHeight(), static_cast<float>(font_->getMaxLineHeight() + 4));
    ASSERT_TRUE(atlas->prepareLetters(U"O"));
    EXPECT_EQ(atlas->getTexture(0)->getPixelFormat(), backend::PixelFormat::RGBA8);
    const std::vector<unsigned char>& rgba = atlas->getCurrentPagePixels();
    // The page format has two channels but the texture is RGBA8, so the pixels kept for the page
    // take 4 bytes each.
    ASSERT_EQ(rgba.size(), 512u * 512u * 4u);
    bool outlineOnly = false, fill = false, greenOrBlue = false;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
    {
        // Red with no alpha is the ring around the letter, outside its body. Both that ring and a
        // solid fill must turn up, while green and blue stay unused.
        outlineOnly |= rgba[i] > 200 && rgba[i + 3] == 0;
        fill |= rgba[i + 3] > 200;
        greenOrBlue |= rgba[i + 1] != 0 || rgba[i + 2] != 0;
    }
    EXPECT_TRUE(outlineOnly);
    EXPECT_TRUE(fill);
    EXPECT_FALSE(greenOrBlue);

    // Shown opaque: the outline red, the fill white.
    std::vector<unsigned char> shown(rgba.begin(), rgba.begin() + 512 * 64 * 4);
    for (std::size_t i = 0; i < shown.size(); i += 4)
    {
        // The ring has alpha 0 and would be invisible as it is. Alpha has to be copied into the
        // colours before it is set to 255, or the fill would be lost.
        shown[i] = std::max(shown[i], shown[i + 3]);
        shown[i + 1] = shown[i + 2] = shown[i + 3];
        shown[i + 3] = 255;
    }
    testing::capture("atlas-outlined-page.png", shown.data(), 512, 64, 4);
}

TEST_F(FontAtlasTest, DistanceFieldCellsCarryTheMargin)
{
    RefPtr<FontAtlas> plain = atlasFor(GameFonts::roboto, 30.f);
    plain->prepareLetters(U"E");
    LetterDefinition p;
    plain->getLetterDefinition(U'E', p);
    RefPtr<FontAtlas> field = atlasFor(GameFonts::roboto, 30.f, 0.f, true);
    field->prepareLetters(U"E");
    LetterDefinition d;
    field->getLetterDefinition(U'E', d);
    // The margin is 6 pixels on each side: the cell is 2 x 6 = 12 wider and starts 6 earlier, so
    // the letter itself stays where the plain one is.
    EXPECT_FLOAT_EQ(d.width, p.width + 12.f);
    EXPECT_FLOAT_EQ(d.offsetX, p.offsetX - 6.f);
    EXPECT_FLOAT_EQ(d.offsetY, p.offsetY - 6.f);
}

TEST_F(FontAtlasTest, CellsAreInPointsAndOffsetsInPixelsAtContentScaleTwo)
{
    // Comes before atlasFor() so that font and atlas are both made at scale 2.
    setContentScale(2.f);
    RefPtr<FontAtlas> atlas = atlasFor(GameFonts::roboto, 20.f);
    ASSERT_TRUE(atlas->prepareLetters(U"Mi"));
    LetterDefinition m, i;
    atlas->getLetterDefinition(U'M', m);
    atlas->getLetterDefinition(U'i', i);
    const GlyphBitmap glyph = font_->rasterizeGlyph(U'M');
    // A glyph 30 pixels wide would have a cell of 32 pixels, 16 points, and the next cell would
    // start at 33 / 2 = 16.5. Offset and advance are not divided, so code that mixes them with the
    // cell size has to convert one of the two.
    EXPECT_FLOAT_EQ(m.width, (glyph.rect.size.width + 2.f) / 2.f);
    EXPECT_FLOAT_EQ(m.offsetX, glyph.rect.origin.x - 1.f);
    EXPECT_EQ(m.xAdvance, glyph.xAdvance);
    EXPECT_FLOAT_EQ(i.U, (glyph.rect.size.width + 2.f + 1.f) / 2.f);
}

TEST_F(FontAtlasTest, ScalingDefinitionsTruncatesTheAdvance)
{
    RefPtr<FontAtlas> atlas = atlasFor(GameFonts::roboto, 20.f);
    LetterDefinition d;
    d.valid = true;
    d.U = 3.f;
    d.width = 10.f;
    d.height = 8.f;
    d.offsetX = 2.f;
    d.offsetY = -4.f;
    d.xAdvance = 9;
    // Adding a definition by hand gives the scaling known numbers to work on, independent of the
    // font.
    atlas->addLetterDefinition(U'q', d);
    atlas->scaleLetterDefinitions(0.5f);
    LetterDefinition s;
    ASSERT_TRUE(atlas->getLetterDefinition(U'q', s));
    // 9 x 0.5 = 4.5 loses its fraction because the advance is a whole number.
    EXPECT_EQ(s.xAdvance, 4);
    EXPECT_FLOAT_EQ(s.width, 5.f);
    EXPECT_FLOAT_EQ(s.height, 4.f);
    EXPECT_FLOAT_EQ(s.offsetX, 1.f);
    EXPECT_FLOAT_EQ(s.offsetY, -2.f);
    // U stays, since scaling changes how large a letter is drawn and not where its pixels lie in
    // the page.
    EXPECT_FLOAT_EQ(s.U, 3.f);
}

TEST_F(FontAtlasTest, RebuildEmptiesThePagesAndTellsTheLabels)
{
    RefPtr<FontAtlas> atlas = atlasFor(GameFonts::roboto, 20.f, 0.f, false, GlyphSet::Ascii);
    // Printable ASCII runs from 0x20 to 0x7E, which is 95 characters.
    EXPECT_EQ(atlas->getLetterDefinitions().size(), 95u)
        << "the glyph set is prepared when the atlas is made";
    EXPECT_EQ(atlas->getFontName(), "RobotoCondensed-Regular.ttf");
    // Kept in order of arrival: purge must come before reset, and both carry the atlas so that a
    // listener can tell which one is meant.
    std::vector<std::pair<std::string, void*>> events;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    auto* purge = dispatcher->addCustomEventListener(FontAtlas::CMD_PURGE_FONTATLAS, [&](EventCustom* e)
                                                     { events.emplace_back("purge", e->getUserData()); });
    auto* reset = dispatcher->addCustomEventListener(FontAtlas::CMD_RESET_FONTATLAS, [&](EventCustom* e)
                                                     { events.emplace_back("reset", e->getUserData()); });
    atlas->rebuild();
    EXPECT_EQ(events,
              (std::vector<std::pair<std::string, void*>>{{"purge", atlas.get()}, {"reset", atlas.get()}}));
    // Even a fixed glyph set is not prepared again, so letters have to be prepared anew after a
    // rebuild. One empty page is there already, unlike in a new dynamic atlas, which has none.
    EXPECT_TRUE(atlas->getLetterDefinitions().empty());
    EXPECT_EQ(atlas->getPageCount(), 1u);
    EXPECT_EQ(atlas->getCurrentPage(), 0);
    // The listeners refer to the local list of events, so they must be gone before it is.
    dispatcher->removeEventListener(purge);
    dispatcher->removeEventListener(reset);
}

// ---- Cache ---------------------------------------------------------------------------------------------

TEST_F(FontAtlasTest, CacheKeysNameSizeOutlineAndDistanceField)
{
    // The key is the size with two decimals, the outline size and the file name, with "df" in
    // front for a distance field.
    EXPECT_EQ(FontAtlasCache::keyForTTF(TTFConfig("a.ttf", 20.f)), "20.00 0 a.ttf");
    EXPECT_EQ(FontAtlasCache::keyForTTF(TTFConfig("a.ttf", 20.f, GlyphSet::Dynamic, nullptr, false, 1)),
              "20.00 1 a.ttf");
    EXPECT_EQ(FontAtlasCache::keyForTTF(TTFConfig("a.ttf", 12.5f, GlyphSet::Dynamic, nullptr, true)),
              "df 12.50 0 a.ttf");
    TTFConfig outlinedField("a.ttf", 20.f);
    // Set by hand, because the constructor drops the distance field when an outline is given, as
    // the check below shows. The key ignores the flag in the same way, so an outlined font has one
    // key whatever the flag says.
    outlinedField.distanceFieldEnabled = true;
    outlinedField.outlineSize = 2;
    EXPECT_EQ(FontAtlasCache::keyForTTF(outlinedField), "20.00 2 a.ttf");
    EXPECT_FALSE(TTFConfig("a.ttf", 20.f, GlyphSet::Dynamic, nullptr, true, 2).distanceFieldEnabled);
    EXPECT_EQ(FontAtlasCache::keyForFNT("f.fnt", Rect()), "0.00 0.00 f.fnt");
}

TEST_F(FontAtlasTest, CacheSharesAtlasesByKey)
{
    FontAtlas* a = FontAtlasCache::getAtlasForTTF(TTFConfig(GameFonts::roboto, 20.f));
    FontAtlas* b = FontAtlasCache::getAtlasForTTF(TTFConfig(GameFonts::roboto, 20.f));
    FontAtlas* outlined = FontAtlasCache::getAtlasForTTF(
        TTFConfig(GameFonts::roboto, 20.f, GlyphSet::Dynamic, nullptr, false, 1));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(outlined, a);
    // The single reference is the cache's own, although the atlas was asked for twice. A caller
    // that wants to keep it has to retain it.
    EXPECT_EQ(a->getReferenceCount(), 1u) << "the getters add no reference";
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 2u);

    TTFConfig outlinedField(GameFonts::roboto, 20.f);
    outlinedField.distanceFieldEnabled = true;
    outlinedField.outlineSize = 2;
    FontAtlas* noField = FontAtlasCache::getAtlasForTTF(outlinedField);
    ASSERT_NE(noField, nullptr);
    // The font agrees with its key: with an outline, no distance field is made even though the
    // config asks for one.
    EXPECT_FALSE(static_cast<FontFreeType*>(noField->getFont())->isDistanceFieldEnabled());

    ScopedLogCapture capture;
    EXPECT_EQ(FontAtlasCache::getAtlasForTTF(TTFConfig("Fonts/None.ttf", 20.f)), nullptr);
    EXPECT_TRUE(capture.contains("FONT: font file 'Fonts/None.ttf' not found"));
    // A font that fails to load leaves no entry behind. The three are the plain atlas and those
    // with outlines 1 and 2.
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 3u);
}

TEST_F(FontAtlasTest, ReleasingKeepsAtlasesCachedUntilOnlyTheCacheHoldsThem)
{
    FontAtlas* atlas = FontAtlasCache::getAtlasForTTF(TTFConfig(GameFonts::roboto, 20.f));
    atlas->retain(); // a label
    // Goes from two references to one; what remains is the cache's, so the entry stays and the
    // atlas can be handed out again.
    EXPECT_TRUE(FontAtlasCache::releaseAtlas(atlas));
    EXPECT_EQ(atlas->getReferenceCount(), 1u);
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 1u);
    // With no other holder left, this call gives up the cache's reference and removes the entry.
    // The pointer must not be used after it.
    EXPECT_TRUE(FontAtlasCache::releaseAtlas(atlas)) << "the cache's own reference";
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 0u);
    EXPECT_FALSE(FontAtlasCache::releaseAtlas(nullptr));
}

TEST_F(FontAtlasTest, PurgeRebuildsHeldAtlasesAndForgetsTheRest)
{
    FontAtlas* held = FontAtlasCache::getAtlasForTTF(TTFConfig(GameFonts::roboto, 20.f));
    ASSERT_TRUE(FontAtlasCache::getAtlasForTTF(TTFConfig(GameFonts::roboto, 30.f)) != nullptr);
    // Stands for a label. The atlas of size 30 gets no such reference, so the purge can drop it
    // without a rebuild or an event.
    held->retain();
    held->prepareLetters(U"abc");
    int purges = 0;
    FontAtlas* givenBack = nullptr;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The label gives the atlas back during the purge event, dropping the last reference.
    auto* listener =
        dispatcher->addCustomEventListener(FontAtlas::CMD_PURGE_FONTATLAS,
                                           [&](EventCustom* e)
                                           {
                                               ++purges;
                                               givenBack = static_cast<FontAtlas*>(e->getUserData());
                                               // The definitions are already gone when the event
                                               // arrives, so a listener cannot read its old letters
                                               // from the atlas.
                                               EXPECT_TRUE(givenBack->getLetterDefinitions().empty());
                                               FontAtlasCache::releaseAtlas(givenBack);
                                           });
    FontAtlasCache::purgeAll();
    EXPECT_EQ(purges, 1) << "only the held atlas is rebuilt";
    // Compares addresses only. The atlas has been given back by now, so neither pointer may be
    // followed.
    EXPECT_EQ(givenBack, held);
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 0u);
    // Has to go before the test ends, since the listener writes to local variables and releases
    // whatever atlas it is told about.
    dispatcher->removeEventListener(listener);
    FontAtlas* fresh = FontAtlasCache::getAtlasForTTF(TTFConfig(GameFonts::roboto, 20.f));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getReferenceCount(), 1u);
}

TEST_F(FontAtlasTest, RemovingUnusedAtlasesKeepsHeldOnesAsTheyAre)
{
    FontAtlas* held = FontAtlasCache::getAtlasForTTF(TTFConfig(GameFonts::roboto, 20.f));
    ASSERT_NE(held, nullptr);
    ASSERT_NE(FontAtlasCache::getAtlasForTTF(TTFConfig(GameFonts::roboto, 30.f)), nullptr);
    held->retain();
    held->prepareLetters(U"abc");
    const std::size_t letters = held->getLetterDefinitions().size();
    ASSERT_GT(letters, 0u);
    // Unlike purgeAll(), this drops just the atlases that nobody but the cache holds. The same
    // pointer and the same number of letters afterwards show that the held one was not touched.
    FontAtlasCache::removeUnusedAtlases();
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 1u);
    EXPECT_EQ(FontAtlasCache::getAtlasForTTF(TTFConfig(GameFonts::roboto, 20.f)), held);
    EXPECT_EQ(held->getLetterDefinitions().size(), letters) << "a held atlas is not rebuilt";
    // Undoes the retain() above. The cache is then the only holder, which makes the atlas unused
    // for the next call.
    EXPECT_TRUE(FontAtlasCache::releaseAtlas(held));
    FontAtlasCache::removeUnusedAtlases();
    EXPECT_EQ(FontAtlasCache::getCachedAtlasCount(), 0u);
}

} // namespace
} // namespace kiln

#include "engine/2d/LabelLayout.h"

namespace kiln
{
namespace
{

// Lays the text out and copies each glyph quad from the atlas page into a grey image, as the label's
// quads would sample it (content scale 1, one page).
std::vector<unsigned char> composite(FontAtlas& atlas, LabelLayout& layout, int width, int height)
{
    // One byte per pixel with row 0 at the top, starting out black.
    std::vector<unsigned char> image(static_cast<std::size_t>(width * height), 0);
    std::vector<LabelLayout::Quad> quads;
    layout.buildQuads(quads);
    const std::vector<unsigned char>& page = atlas.getCurrentPagePixels();
    for (const LabelLayout::Quad& q : quads)
    {
        const int x0 = static_cast<int>(q.position.x);
        // Quad positions count y upwards from the bottom of the block and image rows count
        // downwards, so y is turned round: in a block 60 high, a quad at y 50 starts in row 10.
        const int y0 = static_cast<int>(layout.contentSize.height - q.position.y);
        for (int y = 0; y < static_cast<int>(q.textureRect.size.height); ++y)
            for (int x = 0; x < static_cast<int>(q.textureRect.size.width); ++x)
            {
                // Pixels outside the image are skipped, so a quad that sticks out is cut and does
                // not write past the buffer.
                const int tx = x0 + x, ty = y0 + y;
                if (tx < 0 || ty < 0 || tx >= width || ty >= height)
                    continue;
                // 512 is the page width. For a cell at (10, 3), pixel (2, 1) is read from (3 + 1)
                // x 512 + 12 = 2060. This needs a page with one byte per pixel, so an outlined
                // atlas would not do.
                const std::size_t source =
                    static_cast<std::size_t>(q.textureRect.origin.y + static_cast<float>(y)) * 512 +
                    static_cast<std::size_t>(q.textureRect.origin.x + static_cast<float>(x));
                unsigned char& out = image[static_cast<std::size_t>(ty * width + tx)];
                // Keeps the brighter value, because the empty edge of one cell may lie over the
                // ink of its neighbour and would wipe it out if simply copied.
                out = std::max(out, page[source]);
            }
    }
    return image;
}

TEST_F(FontAtlasTest, LaidOutGlyphsReadAsTheirText)
{
    RefPtr<FontAtlas> atlas = atlasFor(GameFonts::korean, 28.f);
    std::u32string text =
        U"Velmora AV To \uC548\uB155\uD558\uC138\uC694 \u3053\u3093\u306B\u3061\u306F \u4E2D\u6587";
    ASSERT_TRUE(atlas->prepareLetters(text));
    // composite() reads the current page only, so all the letters have to be on that one.
    ASSERT_EQ(atlas->getPageCount(), 1u);
    LabelLayout layout;
    layout.atlas = atlas;
    layout.lineHeight = atlas->getLineHeight();
    layout.maxLineWidth = 260.f;
    layout.text = text;
    layout.kernings = font_->getKerningsForText(text);
    // Runs after the letters are prepared and the fields are set, as it works from the atlas
    // definitions, the kernings and the line limit.
    layout.layOut();
    EXPECT_GE(layout.numberOfLines, 2) << "Hangul and ideographs wrap between any two";
    for (float lineWidth : layout.linesWidth)
        EXPECT_LE(lineWidth, 260.f);
    // 40 pixels wider than the line limit, and 4 rows taller than the block, so that ink below the
    // block would show up in the last row instead of being cut off.
    const int width = 300, height = static_cast<int>(layout.contentSize.height) + 4;
    const std::vector<unsigned char> image = composite(*atlas, layout, width, height);
    testing::capture("label-korean-face.png", image.data(), width, height, 1);
    // Every glyph's ink lies inside its line: nothing drawn below the block.
    for (int x = 0; x < width; ++x)
        EXPECT_EQ(image[static_cast<std::size_t>((height - 1) * width + x)], 0);
    EXPECT_TRUE(std::any_of(image.begin(), image.end(), [](unsigned char v) { return v == 255; }));
}

} // namespace
} // namespace kiln
