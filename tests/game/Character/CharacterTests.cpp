// The character's portrait: frame names from the portrait, the component over the sheet "Character.plist"
// and over separate image files, and the three sprites drawn on headless OpenGL (Mesa). Set
// VELMORA_FRAME_DIR to a folder to get the drawn portrait as a PNG there.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
#include "game/Character/CharacterAtlas.h"
#include "game/Character/CharacterComponent.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/CharacterTestSupport.h"
#include "tests/game/RefusedService.h"

namespace Velmora
{
namespace
{

using kiln::Color4B;
using kiln::Rect;
using Testing::kBody;
using Testing::kColours;
using Testing::PortraitOf;

// Ages sit on both sides of each border: 30 is still Young and 31 Mature, 50 still Mature and 51
// Old. A negative age counts as Young. Happiness stays at 85 so that the mood word is Happy in
// every row and only the age word can differ.
TEST(CharacterAtlasNamesTest, TheHeadNamesModelAgeAndMood)
{
    const struct
    {
        int age;
        const char* word;
    } ages[] = {{-3, "Young"},  {0, "Young"},   {16, "Young"}, {17, "Young"}, {30, "Young"},
                {31, "Mature"}, {50, "Mature"}, {51, "Old"},   {90, "Old"}};
    for (const auto& c : ages)
        EXPECT_EQ(DefaultCharacterAtlas::HeadName(PortraitOf(CharacterModel::Jordan, c.age, 85.0)),
                  std::string("HeadJordan") + c.word + "Happy.png")
            << c.age;

    // The borders are 50 and 80, each belonging to the happier mood: 49.9 is Sad, 50 Neutral, 79.9
    // Neutral, 80 Happy. Values below 0 stay Sad. NaN makes every ordered comparison false, so its
    // row fixes which mood such a value must end in.
    const struct
    {
        double happiness;
        const char* word;
    } moods[] = {{-5.0, "Sad"},     {0.0, "Sad"},    {49.9, "Sad"},    {50.0, "Neutral"},
                 {79.9, "Neutral"}, {80.0, "Happy"}, {100.0, "Happy"}, {std::nan(""), "Sad"}};
    for (const auto& c : moods)
        EXPECT_EQ(DefaultCharacterAtlas::HeadName(PortraitOf(CharacterModel::Marcus, 60, c.happiness)),
                  std::string("HeadMarcusOld") + c.word + ".png")
            << c.happiness;

    // Two names are spelled out whole, while the loops above put theirs together from pieces;
    // these show the order of model, age word and mood word at a glance.
    EXPECT_EQ(DefaultCharacterAtlas::HeadName(PortraitOf(CharacterModel::Jordan, 25, 85.0)),
              "HeadJordanYoungHappy.png");
    EXPECT_EQ(DefaultCharacterAtlas::HeadName(PortraitOf(CharacterModel::Marcus, 60, 50.0)),
              "HeadMarcusOldNeutral.png");
}

TEST(CharacterAtlasNamesTest, ClothesNameTheWornItemAndTheBodyNothing)
{
    // PortraitOf leaves the clothes empty here, and the name then falls back to the model's
    // "Clothes0" frame.
    EXPECT_EQ(DefaultCharacterAtlas::ClothesName(PortraitOf(CharacterModel::Jordan, 20, 0.0)),
              "JordanClothes0.png");
    EXPECT_EQ(DefaultCharacterAtlas::ClothesName(
                  PortraitOf(CharacterModel::Marcus, 20, 0.0, Portrait::Clothes{"Suit2", 7})),
              "MarcusSuit2.png")
        << "the variant is not part of the name";
    // The body has no frame name of its own, which is why the drawing test below expects the
    // "Body" sprite to keep the texture its layout gave it.
    EXPECT_EQ(DefaultCharacterAtlas::BodyName(PortraitOf(CharacterModel::Marcus, 20, 0.0)), "");
}

TEST(CharacterAtlasNamesTest, TheAtlasRefusesAMissingNameOrFramesByName)
{
    using Atlas = DefaultCharacterAtlas;
    // One valid frame source serves the first three cases, so each case lacks exactly one argument
    // and the refusal can only be about that one.
    const auto frames = QethGames::Kiln::SpriteAtlas::Create("Character.plist");
    // Each constructor call is wrapped in a callable so that it runs inside ExpectRefused and not
    // while the table is built. The text beside it is the service the refusal has to name.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"head names", [&] { (void)Atlas({}, Atlas::BodyName, Atlas::ClothesName, frames); }},
        {"body names", [&] { (void)Atlas(Atlas::HeadName, {}, Atlas::ClothesName, frames); }},
        {"clothes names", [&] { (void)Atlas(Atlas::HeadName, Atlas::BodyName, {}, frames); }},
        {"frames", [] { (void)Atlas(Atlas::HeadName, Atlas::BodyName, Atlas::ClothesName, nullptr); }},
    };
    for (const auto& [service, build] : cases)
        Velmora::Testing::ExpectRefused(build, "Character", service);
}

// The sheet and the image files in a fresh resource root.
void WriteResources(const kiln::testing::TempFolder& folder)
{
    Testing::WriteCharacterFiles(folder);
    platform::filesystem::setResourceRoot(folder.path());
    // The file utilities are dropped after the root has changed, so the next getInstance() starts
    // anew and cannot answer with a path found under an earlier root.
    kiln::FileUtils::destroyInstance();
}

// A portrait node as the layouts have it: "Head", "Body" and "Clothes" sprites, 4 x 4 each, scaled by 6
// and laid side by side so that each shows on its own in a 96 x 96 frame.
class CharacterTest : public kiln::testing::OffscreenPixelTest
{
protected:
    CharacterTest() : OffscreenPixelTest(96) {}

    // The order matters: the base class prepares the drawing first, then the files are written,
    // and only then can Sprite::create find "Body.png".
    void SetUp() override
    {
        OffscreenPixelTest::SetUp();
        WriteResources(folder);
        node = kiln::RefPtr<kiln::Node>(kiln::Node::create());
        const char* names[] = {"Head", "Body", "Clothes"};
        for (int i = 0; i < 3; ++i)
        {
            // All three sprites start with the same gray image, so a part that was given a frame
            // can be told from one that was left alone.
            kiln::Sprite* sprite = kiln::Sprite::create("Body.png");
            ASSERT_NE(sprite, nullptr);
            sprite->setName(names[i]);
            sprite->setAnchorPoint(kiln::Vec2::ZERO);
            sprite->setScale(6.0f);
            // With the anchor at the corner, the parts start at x = 4, 34 and 64 and are 4 * 6 =
            // 24 wide, which leaves gaps of 6 and ends at 88 of 96. Vertically they cover 36 to
            // 60, around the middle of the frame.
            sprite->setPosition(kiln::Vec2(static_cast<float>(4 + 30 * i), 36.0f));
            sprite->getTexture()->useNearestFiltering();
            node->addChild(sprite);
        }
    }

    // The node lets go of its sprites while the base class's drawing set-up still stands.
    // Afterwards the file utilities and the resource root are reset, so the next test does not
    // look into this test's folder.
    void TearDown() override
    {
        node = nullptr;
        OffscreenPixelTest::TearDown();
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
    }

    CharacterComponent* Attach(std::shared_ptr<ICharacterAtlas> atlas)
    {
        CharacterComponent* component = CharacterComponent::Create(std::move(atlas));
        EXPECT_TRUE(node->addComponent(component));
        return component;
    }

    // The cast is unchecked and holds because SetUp adds nothing but sprites. The lookup goes by
    // the current name, so a renamed part has to be asked for by its new one.
    kiln::Sprite* Part(const char* name) const
    {
        return static_cast<kiln::Sprite*>(node->getChildByName(name));
    }

    // The colour at the middle of a part's square.
    Color4B Middle(const kiln::backend::PixelBuffer& pixels, int part) const
    {
        // For parts 0, 1 and 2 this reads x = 16, 46 and 76. Row 48 is the middle of a 96 high
        // frame, so it hits the squares whichever end rows are counted from.
        return pixelAt(pixels, 4 + 30 * part + 12, 48);
    }

    kiln::testing::TempFolder folder;
    kiln::RefPtr<kiln::Node> node;
};

TEST_F(CharacterTest, ThePortraitIsDrawnFromTheSheet)
{
    CharacterComponent* component = Attach(DefaultCharacterAtlas::Create());
    // This is the texture of "Body.png", kept to tell later whether a sprite was changed.
    kiln::Texture2D* layoutTexture = Part("Head")->getTexture();
    component->SetPortrait(PortraitOf(CharacterModel::Jordan, 25, 85.0));
    EXPECT_EQ(Part("Head")->getTexture(), layoutTexture) << "nothing before the load";

    // The load pass is what ties the component to the sprites below the node; a portrait set
    // before it changes no sprite, so the portrait is given again afterwards.
    QethGames::Kiln::RunLoadPass(node.get());
    ASSERT_EQ(component->GetHead(), Part("Head"));
    component->SetPortrait(PortraitOf(CharacterModel::Jordan, 25, 85.0));
    kiln::Texture2D* sheet = Part("Head")->getTexture();
    EXPECT_EQ(Part("Head")->getTextureRect(), Rect(0, 0, 4, 4));
    // A frame's x is four times its place in kFrames: "JordanClothes0.png" is at index 2 and so at
    // x = 8.
    EXPECT_EQ(Part("Clothes")->getTextureRect(), Rect(8, 0, 4, 4));
    EXPECT_EQ(Part("Clothes")->getTexture(), sheet);
    EXPECT_EQ(Part("Body")->getTexture(), layoutTexture) << "the body keeps its layout's frame";
    // SetUp set the filter on the texture of "Body.png" only. The frames of the sheet touch each
    // other, so smooth filtering at scale 6 could mix in the colour of a neighbour.
    for (kiln::Sprite* sprite : {Part("Head"), Part("Clothes")})
        sprite->getTexture()->useNearestFiltering();

    const kiln::backend::PixelBuffer happy = frame(node.get(), "portrait-happy");
    EXPECT_EQ(Middle(happy, 0), kColours[0]);
    EXPECT_EQ(Middle(happy, 1), kBody);
    EXPECT_EQ(Middle(happy, 2), kColours[2]);
    EXPECT_EQ(pixelAt(happy, 2, 48), Color4B(0, 0, 0, 255)) << "nothing left of the head";

    // Happiness 80 to 79: only the head changes; new clothes change only the clothes.
    component->SetPortrait(PortraitOf(CharacterModel::Jordan, 25, 79.0));
    EXPECT_EQ(Part("Head")->getTextureRect(), Rect(4, 0, 4, 4));
    EXPECT_EQ(Part("Clothes")->getTextureRect(), Rect(8, 0, 4, 4));
    component->SetPortrait(PortraitOf(CharacterModel::Jordan, 25, 79.0, Portrait::Clothes{"Suit", 0}));
    EXPECT_EQ(Part("Clothes")->getTextureRect(), Rect(12, 0, 4, 4));
    const kiln::backend::PixelBuffer neutral = frame(node.get(), "portrait-neutral-suit");
    EXPECT_EQ(Middle(neutral, 0), kColours[1]);
    EXPECT_EQ(Middle(neutral, 1), kBody);
    EXPECT_EQ(Middle(neutral, 2), kColours[3]);

    // A head the sheet lacks leaves the head as it was.
    component->SetPortrait(PortraitOf(CharacterModel::Marcus, 60, 10.0, Portrait::Clothes{"Suit", 0}));
    // The portrait asks for "HeadMarcusOldSad.png", which is not among the four frames, so the
    // rectangle stays on the neutral head at x = 4.
    EXPECT_EQ(Part("Head")->getTextureRect(), Rect(4, 0, 4, 4));
}

TEST_F(CharacterTest, TheImageFileAtlasServesEachFrameFromItsOwnFile)
{
    CharacterComponent* component = Attach(DefaultCharacterAtlas::CreateFromTextures());
    QethGames::Kiln::RunLoadPass(node.get());
    component->SetPortrait(PortraitOf(CharacterModel::Jordan, 20, 55.0, Portrait::Clothes{"Suit", 3}));
    // Head and clothes must be the very textures cached under their files' full paths, so
    // equal-looking copies would not pass. Happiness 55 gives Neutral, and the variant 3 leaves no
    // trace in "JordanSuit.png".
    EXPECT_EQ(Part("Head")->getTexture(),
              director->getTextureCache()->getTextureForKey(
                  kiln::FileUtils::getInstance()->fullPathForFilename("HeadJordanYoungNeutral.png")));
    EXPECT_EQ(Part("Clothes")->getTexture(),
              director->getTextureCache()->getTextureForKey(
                  kiln::FileUtils::getInstance()->fullPathForFilename("JordanSuit.png")));
    // In the sheet this head lies at x = 4; in a file of its own it starts at 0.
    EXPECT_EQ(Part("Head")->getTextureRect(), Rect(0, 0, 4, 4));
}

TEST_F(CharacterTest, MissingSpritesAreSkipped)
{
    // The sprites are removed and renamed before the load pass, since that is when the component
    // looks for them.
    Part("Body")->removeFromParent();
    Part("Clothes")->setName("Other");
    CharacterComponent* component = Attach(DefaultCharacterAtlas::Create());
    QethGames::Kiln::RunLoadPass(node.get());
    EXPECT_EQ(component->GetBody(), nullptr);
    EXPECT_EQ(component->GetClothes(), nullptr);
    component->SetPortrait(PortraitOf(CharacterModel::Jordan, 25, 85.0));
    EXPECT_EQ(Part("Head")->getTextureRect(), Rect(0, 0, 4, 4));
    // The renamed sprite was not found as clothes, so it still shows the layout's image while the
    // head has moved to the sheet.
    EXPECT_NE(Part("Other")->getTexture(), Part("Head")->getTexture());

    // A component without an atlas can still be created. No expectation follows the last call: the
    // check is that setting a portrait returns normally.
    CharacterComponent* without = CharacterComponent::Create(nullptr);
    ASSERT_NE(without, nullptr);
    without->SetPortrait(PortraitOf(CharacterModel::Jordan, 25, 85.0));
}

} // namespace
} // namespace Velmora
