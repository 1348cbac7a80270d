// The character's portrait: frame names from the portrait, the component over the sheet "Character.plist"
// and over separate image files, and the three sprites drawn on headless OpenGL (Mesa). Set
// VELMORA_FRAME_DIR to a folder to get the drawn portrait as a PNG there.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "framework/Kiln/Component.h"
#include "game/CharacterAtlas.h"
#include "game/CharacterComponent.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/engine/platform/TempFolder.h"

namespace Velmora
{
namespace
{

using kiln::Color4B;
using kiln::Rect;

// Fills in the four values the atlas names are made from. With no clothes given the optional stays
// empty, which stands for a character wearing no chosen item.
Portrait Of(CharacterModel model, int age, double happiness, std::optional<Portrait::Clothes> clothes = {})
{
    Portrait portrait;
    portrait.model = model;
    portrait.age = age;
    portrait.happiness = happiness;
    portrait.clothes = std::move(clothes);
    return portrait;
}

// The fixed happiness of 85 keeps the mood at Happy, so a failing row points to the age borders
// alone. The last Young age is 30 and the last Mature age is 50; an age of -3 is accepted and
// counts as Young.
TEST(CharacterAtlasNamesTest, TheHeadNamesModelAgeAndMood)
{
    const struct
    {
        int age;
        const char* word;
    } ages[] = {{-3, "Young"},  {0, "Young"},   {16, "Young"}, {17, "Young"}, {30, "Young"},
                {31, "Mature"}, {50, "Mature"}, {51, "Old"},   {90, "Old"}};
    for (const auto& c : ages)
        EXPECT_EQ(DefaultCharacterAtlas::HeadName(Of(CharacterModel::Jordan, c.age, 85.0)),
                  std::string("HeadJordan") + c.word + "Happy.png")
            << c.age;

    // Each border value belongs to the upper mood, so 50.0 is already Neutral and 80.0 already
    // Happy. The NaN row matters because it compares false with any border: reordering the
    // comparisons in HeadName could move it away from Sad.
    const struct
    {
        double happiness;
        const char* word;
    } moods[] = {{-5.0, "Sad"},     {0.0, "Sad"},    {49.9, "Sad"},    {50.0, "Neutral"},
                 {79.9, "Neutral"}, {80.0, "Happy"}, {100.0, "Happy"}, {std::nan(""), "Sad"}};
    for (const auto& c : moods)
        EXPECT_EQ(DefaultCharacterAtlas::HeadName(Of(CharacterModel::Marcus, 60, c.happiness)),
                  std::string("HeadMarcusOld") + c.word + ".png")
            << c.happiness;

    EXPECT_EQ(DefaultCharacterAtlas::HeadName(Of(CharacterModel::Jordan, 25, 85.0)),
              "HeadJordanYoungHappy.png");
    EXPECT_EQ(DefaultCharacterAtlas::HeadName(Of(CharacterModel::Marcus, 60, 50.0)),
              "HeadMarcusOldNeutral.png");
}

// A worn item's name follows the model directly, so Marcus with "Suit2" gives "MarcusSuit2.png".
// With nothing worn, "Clothes0" takes the item's place.
TEST(CharacterAtlasNamesTest, ClothesNameTheWornItemAndTheBodyNothing)
{
    EXPECT_EQ(DefaultCharacterAtlas::ClothesName(Of(CharacterModel::Jordan, 20, 0.0)), "JordanClothes0.png");
    EXPECT_EQ(DefaultCharacterAtlas::ClothesName(
                  Of(CharacterModel::Marcus, 20, 0.0, Portrait::Clothes{"Suit2", 7})),
              "MarcusSuit2.png")
        << "the variant is not part of the name";
    EXPECT_EQ(DefaultCharacterAtlas::BodyName(Of(CharacterModel::Marcus, 20, 0.0)), "");
}

// Four 4 x 4 frames side by side in one 16 x 4 texture: two heads, two clothes, each its own colour.
constexpr std::array<const char*, 4> kFrames{"HeadJordanYoungHappy.png", "HeadJordanYoungNeutral.png",
                                             "JordanClothes0.png", "JordanSuit.png"};
// The colours go with kFrames by index, and both the sheet and the single files are painted from
// them. They must stay different from each other and from kBody, or the pixel checks could no
// longer tell the frames apart.
const std::array<Color4B, 4> kColours{Color4B(230, 40, 40, 255), Color4B(40, 200, 60, 255),
                                      Color4B(40, 60, 230, 255), Color4B(240, 220, 40, 255)};
const Color4B kBody(200, 200, 200, 255);

// The bytes come as red, green, blue, alpha for each pixel, the four channels that the calls to
// writePng state as their last argument.
std::vector<unsigned char> Block(int width, int height, Color4B colour)
{
    std::vector<unsigned char> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    return pixels;
}

// Writes a property list with one entry per frame, keyed by the image name. Frame i gets the
// rectangle {{4 * i,0},{4,4}}, for example {{8,0},{4,4}} for "JordanClothes0.png". Offset zero, a
// source size equal to the frame and no rotation mean that the frame is shown untrimmed and
// upright.
std::string SheetText()
{
    std::string frames;
    for (std::size_t i = 0; i < kFrames.size(); ++i)
        frames += std::string("<key>") + kFrames[i] + "</key><dict><key>frame</key><string>{{" +
                  std::to_string(4 * i) +
                  ",0},{4,4}}</string><key>offset</key><string>{0,0}</string>"
                  "<key>sourceSize</key><string>{4,4}</string><key>rotated</key><false/></dict>";
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)" +
           frames +
           R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";
}

// Writes the sheet and one image file per frame into a fresh resource root.
void WriteResources(const kiln::testing::TempFolder& folder)
{
    // Holds 16 x 4 pixels of four bytes, 256 in all; the loops below write every one of them.
    std::vector<unsigned char> sheet(16 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // The column alone picks the frame, so columns 0 to 3 take colour 0 and columns 12 to
            // 15 colour 3. These bands have to agree with the rectangles in SheetText.
            const Color4B colour = kColours[static_cast<std::size_t>(x / 4)];
            unsigned char* p = &sheet[static_cast<std::size_t>((y * 16 + x) * 4)];
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
    ASSERT_TRUE(kiln::testing::writePng(folder / "Character.png", sheet.data(), 16, 4, 4));
    // The temporary stream closes at the semicolon, so the list is complete on disk before a test
    // loads it.
    std::ofstream(folder / "Character.plist") << SheetText();
    for (std::size_t i = 0; i < kFrames.size(); ++i)
        ASSERT_TRUE(kiln::testing::writePng(folder / kFrames[i], Block(4, 4, kColours[i]).data(), 4, 4, 4));
    ASSERT_TRUE(kiln::testing::writePng(folder / "Body.png", Block(4, 4, kBody).data(), 4, 4, 4));
    platform::filesystem::setResourceRoot(folder.path());
    // This comes after the new root is set: the next use of the file utilities then begins with a
    // new instance and no paths remembered from an earlier test.
    kiln::FileUtils::destroyInstance();
}

// A portrait node as the layouts have it: "Head", "Body" and "Clothes" sprites, 4 x 4 each, scaled by 6
// and laid side by side so that each shows on its own in a 96 x 96 frame.
class CharacterTest : public kiln::testing::OffscreenPixelTest
{
protected:
    CharacterTest() : OffscreenPixelTest(96) {}

    // The files have to be in place before the sprites are created from "Body.png", and the base
    // class has to be set up before any texture is made.
    void SetUp() override
    {
        OffscreenPixelTest::SetUp();
        WriteResources(folder);
        node = kiln::RefPtr<kiln::Node>(kiln::Node::create());
        const char* names[] = {"Head", "Body", "Clothes"};
        for (int i = 0; i < 3; ++i)
        {
            // Head and clothes begin with the body's image on purpose: whatever else they show
            // later must have come through the component.
            kiln::Sprite* sprite = kiln::Sprite::create("Body.png");
            ASSERT_NE(sprite, nullptr);
            sprite->setName(names[i]);
            sprite->setAnchorPoint(kiln::Vec2::ZERO);
            sprite->setScale(6.0f);
            // The left edges are 4, 34 and 64. Each square is 24 pixels wide after scaling, so 6
            // pixels of background stay between neighbours.
            sprite->setPosition(kiln::Vec2(static_cast<float>(4 + 30 * i), 36.0f));
            // Nearest filtering keeps the enlarged squares in one flat colour, which the exact
            // colour comparisons need.
            sprite->getTexture()->useNearestFiltering();
            node->addChild(sprite);
        }
    }

    // Undoes SetUp in an order that counts: the node goes before the drawing set-up that its
    // sprites use, and the resource root stops pointing to the folder before the fixture's members
    // are destroyed.
    void TearDown() override
    {
        node = nullptr;
        OffscreenPixelTest::TearDown();
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
    }

    // A refused component is recorded as a failure, but the test goes on and still gets the
    // pointer.
    CharacterComponent* Attach(std::shared_ptr<ICharacterAtlas> atlas)
    {
        CharacterComponent* component = CharacterComponent::Create(std::move(atlas));
        EXPECT_TRUE(node->addComponent(component));
        return component;
    }

    kiln::Sprite* Part(const char* name) const
    {
        return static_cast<kiln::Sprite*>(node->getChildByName(name));
    }

    // The colour at the middle of a part's square.
    Color4B Middle(const kiln::backend::PixelBuffer& pixels, int part) const
    {
        // Adds half a square, 12, to the part's left edge: part 2 is read at x = 4 + 60 + 12 = 76.
        // Positions in SetUp and this formula have to change together.
        return pixelAt(pixels, 4 + 30 * part + 12, 48);
    }

    kiln::testing::TempFolder folder;
    kiln::RefPtr<kiln::Node> node;
};

TEST_F(CharacterTest, ThePortraitIsDrawnFromTheSheet)
{
    CharacterComponent* component = Attach(DefaultCharacterAtlas::Create());
    // Remembered before anything is set, so that the early portrait and the untouched body can
    // both be compared with it.
    kiln::Texture2D* layoutTexture = Part("Head")->getTexture();
    component->SetPortrait(Of(CharacterModel::Jordan, 25, 85.0));
    EXPECT_EQ(Part("Head")->getTexture(), layoutTexture) << "nothing before the load";

    // Before this pass the component has no sprites to work on. From here GetHead returns the
    // layout's own sprite, not a new one.
    QethGames::Kiln::RunLoadPass(node.get());
    ASSERT_EQ(component->GetHead(), Part("Head"));
    component->SetPortrait(Of(CharacterModel::Jordan, 25, 85.0));
    kiln::Texture2D* sheet = Part("Head")->getTexture();
    EXPECT_EQ(Part("Head")->getTextureRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(Part("Clothes")->getTextureRect(), Rect(8, 0, 4, 4));
    // Both parts share one texture, which shows that they were cut from the sheet and not loaded
    // from the image files lying in the same folder.
    EXPECT_EQ(Part("Clothes")->getTexture(), sheet);
    EXPECT_EQ(Part("Body")->getTexture(), layoutTexture) << "the body keeps its layout's frame";
    // The sheet is a different texture from the one filtered in SetUp and needs the setting for
    // itself before the first drawing.
    for (kiln::Sprite* sprite : {Part("Head"), Part("Clothes")})
        sprite->getTexture()->useNearestFiltering();

    const kiln::backend::PixelBuffer happy = frame(node.get(), "portrait-happy");
    EXPECT_EQ(Middle(happy, 0), kColours[0]);
    EXPECT_EQ(Middle(happy, 1), kBody);
    EXPECT_EQ(Middle(happy, 2), kColours[2]);
    // The head begins at x = 4, so x = 2 must still be the opaque black background.
    EXPECT_EQ(pixelAt(happy, 2, 48), Color4B(0, 0, 0, 255)) << "nothing left of the head";

    // Happiness 80 to 79: only the head changes; new clothes change only the clothes.
    component->SetPortrait(Of(CharacterModel::Jordan, 25, 79.0));
    // Happiness 79 falls below the border of 80, which moves the head from x = 0 to the neutral
    // frame at x = 4, while the clothes stay at 8.
    EXPECT_EQ(Part("Head")->getTextureRect(), Rect(4, 0, 4, 4));
    EXPECT_EQ(Part("Clothes")->getTextureRect(), Rect(8, 0, 4, 4));
    component->SetPortrait(Of(CharacterModel::Jordan, 25, 79.0, Portrait::Clothes{"Suit", 0}));
    EXPECT_EQ(Part("Clothes")->getTextureRect(), Rect(12, 0, 4, 4));
    const kiln::backend::PixelBuffer neutral = frame(node.get(), "portrait-neutral-suit");
    EXPECT_EQ(Middle(neutral, 0), kColours[1]);
    EXPECT_EQ(Middle(neutral, 1), kBody);
    EXPECT_EQ(Middle(neutral, 2), kColours[3]);

    // A head the sheet lacks leaves the head as it was.
    component->SetPortrait(Of(CharacterModel::Marcus, 60, 10.0, Portrait::Clothes{"Suit", 0}));
    // Marcus at 60 with happiness 10 needs "HeadMarcusOldSad.png". The sheet has no such key, and
    // the head keeps its last frame instead of going blank.
    EXPECT_EQ(Part("Head")->getTextureRect(), Rect(4, 0, 4, 4));
}

TEST_F(CharacterTest, TheImageFileAtlasServesEachFrameFromItsOwnFile)
{
    CharacterComponent* component = Attach(DefaultCharacterAtlas::CreateFromTextures());
    QethGames::Kiln::RunLoadPass(node.get());
    component->SetPortrait(Of(CharacterModel::Jordan, 20, 55.0, Portrait::Clothes{"Suit", 3}));
    // The texture cache is asked by full path, so this compares the identity of the texture and
    // not its looks. Age 20 and happiness 55 lead to the young, neutral head.
    EXPECT_EQ(Part("Head")->getTexture(),
              director->getTextureCache()->getTextureForKey(
                  kiln::FileUtils::getInstance()->fullPathForFilename("HeadJordanYoungNeutral.png")));
    EXPECT_EQ(Part("Clothes")->getTexture(),
              director->getTextureCache()->getTextureForKey(
                  kiln::FileUtils::getInstance()->fullPathForFilename("JordanSuit.png")));
    // A single image holds one frame, so the rectangle starts at 0 and not at the 4 this head has
    // in the sheet.
    EXPECT_EQ(Part("Head")->getTextureRect(), Rect(0, 0, 4, 4));
}

TEST_F(CharacterTest, MissingSpritesAreSkipped)
{
    Part("Body")->removeFromParent();
    // A sprite under another name counts as missing just like the removed body. Both changes come
    // before the load pass, which does the looking up.
    Part("Clothes")->setName("Other");
    CharacterComponent* component = Attach(DefaultCharacterAtlas::Create());
    QethGames::Kiln::RunLoadPass(node.get());
    EXPECT_EQ(component->GetBody(), nullptr);
    EXPECT_EQ(component->GetClothes(), nullptr);
    component->SetPortrait(Of(CharacterModel::Jordan, 25, 85.0));
    EXPECT_EQ(Part("Head")->getTextureRect(), Rect(0, 0, 4, 4));
    // The head now uses the sheet and the renamed sprite still the layout's texture, so the
    // clothes frame was not applied to the wrong sprite.
    EXPECT_NE(Part("Other")->getTexture(), Part("Head")->getTexture());

    // This component has neither an atlas nor a node. The test passes if setting the portrait
    // simply does nothing harmful and returns.
    CharacterComponent* without = CharacterComponent::Create(nullptr);
    ASSERT_NE(without, nullptr);
    without->SetPortrait(Of(CharacterModel::Jordan, 25, 85.0));
}

} // namespace
} // namespace Velmora
