/*
 * These tests check how a requested sprite name travels through the name-rewriting decorators to
 * the source beneath them, and how the texture-backed atlas turns a path into frames. A recording
 * source sits at the bottom of the chain, so a test can read the name that finally arrived as well
 * as the frame that came back. The fixture gives that source one frame over a 1 x 1 texture from
 * the director's cache, and drops it before the director goes. The texture atlas test uses no
 * recorder: it writes real pictures into the temporary folder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/TextureCache.h"
#include "game/Kiln/SpriteAtlases.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/ui/UITestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::SpriteFrame;

// A source that journals the names it is asked for and serves one frame for the names it knows.
class Recorder : public QethGames::Kiln::ISpriteAtlas
{
public:
    bool IsLoaded() const override { return loaded; }
    void Load(const std::function<void()>& completion) override
    {
        // An empty completion still counts as a load. The check before the call matters because
        // calling an empty std::function throws.
        ++loads;
        if (completion)
            completion();
    }
    SpriteFrame* GetSpriteFrame(std::string_view name) override
    {
        // The name is noted before the lookup, so a miss is journalled too and tests can check the
        // rewritten name even when null comes back.
        asked.emplace_back(name);
        for (const std::string& known : names)
            if (known == name)
                return frame.get();
        return nullptr;
    }

    // Load leaves this flag alone. Tests set it by hand, which keeps the forwarding of IsLoaded
    // separate from that of Load.
    bool loaded = false;
    int loads = 0;
    std::vector<std::string> names;
    std::vector<std::string> asked;
    kiln::RefPtr<SpriteFrame> frame;
};

class SpriteAtlasesTest : public kiln::testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        const unsigned char white[4] = {255, 255, 255, 255};
        ASSERT_TRUE(kiln::testing::writePng(folder / "white.png", white, 1, 1, 4));
        kiln::Texture2D* texture = director->getTextureCache()->addImage(folder / "white.png");
        ASSERT_NE(texture, nullptr);
        inner->frame =
            kiln::RefPtr<SpriteFrame>(SpriteFrame::create(texture, kiln::Rect(0.0f, 0.0f, 1.0f, 1.0f)));
    }
    void TearDown() override
    {
        inner.reset(); // its frame before the director
        UITest::TearDown();
    }

    kiln::testing::TempFolder folder;
    std::shared_ptr<Recorder> inner = std::make_shared<Recorder>();
};

TEST_F(SpriteAtlasesTest, APatternPutsTheNameInPlaceOfEveryFirstArgument)
{
    const struct
    {
        const char* pattern;
        const char* asked;
    } cases[] = {
        {"Store/Items/$0.png", "Store/Items/Sedan.png"},
        {"$0Icon.png", "SedanIcon.png"},
        {"$(0:%05d).jpg", "Sedan.jpg"}, // a format specification is ignored
        {"$0-$0", "Sedan-Sedan"},
        {"fixed.png", "fixed.png"}, // no placeholder: one file for every name
        {"$1.png", ".png"},         // only another argument: the literal text
        {"$name/$0", "/Sedan"},
        {"\\$0.png", "$0.png"}, // an escaped dollar sign is text
    };
    for (const auto& c : cases)
    {
        SpriteAtlasFormatDecorator decorator(c.pattern, inner);
        // One recorder serves all cases, so names left from the previous pattern would break the
        // comparison with a one-element list. That list also proves the decorator asks its source
        // exactly once.
        inner->asked.clear();
        (void)decorator.GetSpriteFrame("Sedan");
        EXPECT_EQ(inner->asked, (std::vector<std::string>{c.asked})) << c.pattern;
        EXPECT_EQ(decorator.Format("Sedan"), c.asked) << c.pattern;
    }
}

TEST_F(SpriteAtlasesTest, DecoratorsStackAndPassLoadingAndFramesThrough)
{
    // "Coupe" leads to "Sedan", which has an alias of its own, so following aliases further would
    // end at "Items/Truck.png". "Van" covers an entry with an empty target.
    auto aliases = std::make_shared<const SpriteAtlasAliasDecorator::AliasTable>(
        SpriteAtlasAliasDecorator::AliasTable{{"Coupe", "Sedan"}, {"Sedan", "Truck"}, {"Van", ""}});
    // The only known name is the one after both rewrites: "Coupe" becomes "Sedan", then
    // "Items/Sedan.png".
    inner->names = {"Items/Sedan.png"};
    auto formatted = std::make_shared<SpriteAtlasFormatDecorator>("Items/$0.png", inner);
    SpriteAtlasAliasDecorator outer(formatted, aliases);

    EXPECT_EQ(outer.GetSpriteFrame("Coupe"), inner->frame.get()) << "Coupe shares Sedan's picture";
    EXPECT_EQ(inner->asked.back(), "Items/Sedan.png") << "one level: Sedan's own alias is not followed";
    EXPECT_EQ(outer.GetSpriteFrame("Van"), nullptr);
    EXPECT_EQ(inner->asked.back(), "Items/Van.png") << "an empty alias counts as none";
    EXPECT_EQ(outer.GetSpriteFrame("Bike"), nullptr);
    EXPECT_EQ(inner->asked.back(), "Items/Bike.png");

    EXPECT_FALSE(outer.IsLoaded());
    inner->loaded = true;
    EXPECT_TRUE(outer.IsLoaded());
    int called = 0;
    outer.Load([&called] { ++called; });
    outer.Load({});
    EXPECT_EQ(inner->loads, 2);
    EXPECT_EQ(called, 1);

    // The decorators keep their inner source alive.
    std::weak_ptr<Recorder> watch = inner;
    // Ownership is moved out of the fixture and then dropped, as is the test's hold on the middle
    // decorator. Only the chain from the outer decorator through the format decorator still
    // reaches the recorder.
    std::shared_ptr<Recorder> held = std::move(inner);
    formatted.reset();
    held.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(outer.GetSpriteFrame("Coupe"), watch.lock()->frame.get());
}

TEST_F(SpriteAtlasesTest, ATextureAtlasServesWholeImagesFreshFramesOverOneTexture)
{
    // Six by four pixels of four channels make 96 bytes. The unequal sides let the rectangle check
    // below notice swapped width and height.
    const std::vector<unsigned char> pixels(6 * 4 * 4, 200);
    const std::string path = folder / "picture.png";
    ASSERT_TRUE(kiln::testing::writePng(path, pixels.data(), 6, 4, 4));

    TextureSpriteAtlas atlas;
    EXPECT_TRUE(atlas.IsLoaded());
    atlas.Load({});
    int called = 0;
    atlas.Load([&called] { ++called; });
    EXPECT_EQ(called, 1);

    // Both frames are held at the same time, so different addresses mean two objects and not
    // memory used again.
    const kiln::RefPtr<SpriteFrame> first(atlas.GetSpriteFrame(path));
    const kiln::RefPtr<SpriteFrame> second(atlas.GetSpriteFrame(path));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get()) << "a new frame every time";
    EXPECT_EQ(first->getTexture(), second->getTexture()) << "over the cached texture";
    EXPECT_EQ(first->getRect(), kiln::Rect(0.0f, 0.0f, 6.0f, 4.0f));

    EXPECT_EQ(atlas.GetSpriteFrame(folder / "missing.png"), nullptr);
    // A file that appears later is found then.
    const std::string late = folder / "late.png";
    // This miss must not be remembered, or the lookup after the file is written would fail as
    // well.
    EXPECT_EQ(atlas.GetSpriteFrame(late), nullptr);
    ASSERT_TRUE(kiln::testing::writePng(late, pixels.data(), 6, 4, 4));
    EXPECT_NE(atlas.GetSpriteFrame(late), nullptr);

    // Made once for the run, it serves from the cache of whichever director there is at each lookup.
    kiln::Director::destroyInstance();
    // The fixture's pointer has to be renewed, since the final check reads the new director's
    // cache through it.
    director = kiln::Director::getInstance();
    const kiln::RefPtr<SpriteFrame> after(atlas.GetSpriteFrame(path));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getTexture(), director->getTextureCache()->getTextureForKey(path));
}

} // namespace
} // namespace Velmora::Kiln
