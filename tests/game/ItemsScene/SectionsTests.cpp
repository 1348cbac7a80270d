/*
 * Pins down the lookup functions that map sections and item categories to each other and to
 * atlases, layouts, colours, icon names and animation names. The tests share no state and need no
 * fixture; most are a table of inputs and expected results. Several rows use numbers outside the
 * enums to fix the fallback, which differs by function: a null atlas, the general list layout or a
 * plain colour.
 */
#include "game/ItemsScene/Sections.h"

#include "game/Kiln/SpriteAtlases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Velmora::ItemsScene
{
namespace
{

TEST(ItemsSectionsTest, SectionsAndCategoriesConvertBothWays)
{
    struct Case
    {
        int section;
        int category;
    };
    // Sections 7, 8 and 13 all become category 7, so from 14 on a section is six above its
    // category: 14 gives 8 and 17 gives 11. The way back cannot recover which of them it was, and
    // category 7 returns section 7.
    for (const Case row : {Case{0, 0}, Case{6, 6}, Case{7, 7}, Case{8, 7}, Case{13, 7}, Case{14, 8},
                           Case{16, 10}, Case{17, 11}})
        EXPECT_EQ(static_cast<int>(ToCategory(static_cast<Section>(row.section))), row.category)
            << row.section;
    for (const Case row : {Case{0, 0}, Case{5, 5}, Case{7, 7}, Case{14, 8}, Case{15, 9}, Case{17, 11}})
        EXPECT_EQ(static_cast<int>(ToSection(static_cast<ItemCategory>(row.category))), row.section)
            << row.category;
    EXPECT_EQ(ToJobSection(7), Section::Job7);
}

TEST(ItemsSectionsTest, EachSectionsAtlasAsksForItsNamePattern)
{
    struct Case
    {
        Section section;
        const char* asked;
    };
    // Clothes, investitions and food have patterns of their own; the other sections here use the
    // bare name plus .png.
    const Case cases[] = {{Section::Clothes, "Clothes/Suit1Icon.png"},
                          {Section::Investition, "StoreSuit1.png"},
                          {Section::Food, "Food/Suit1.png"},
                          {Section::Job3, "Suit1.png"},
                          {Section::Garage, "Suit1.png"},
                          {Section::TowerItem, "Suit1.png"}};
    for (const Case& row : cases)
    {
        const auto atlas =
            std::dynamic_pointer_cast<Kiln::SpriteAtlasFormatDecorator>(CreateSectionAtlas(row.section));
        ASSERT_NE(atlas, nullptr) << static_cast<int>(row.section);
        EXPECT_EQ(atlas->Format("Suit1"), row.asked) << static_cast<int>(row.section);
    }
    // 18 and -1 lie just outside the sections on either side and get no atlas.
    EXPECT_EQ(CreateSectionAtlas(static_cast<Section>(18)), nullptr);
    EXPECT_EQ(CreateSectionAtlas(static_cast<Section>(-1)), nullptr);
    const auto cars = std::dynamic_pointer_cast<Kiln::SpriteAtlasFormatDecorator>(CreateCollectionAtlas());
    ASSERT_NE(cars, nullptr);
    // The dot inside the name is not taken for an extension; .png is still appended.
    EXPECT_EQ(cars->Format("Collection1.2"), "Collection1.2.png");
}

TEST(ItemsSectionsTest, LayoutsFollowTheCategory)
{
    using C = ItemCategory;
    // The flag matters for Health, where true selects the AdsItem layout; Clothes is tall even
    // with it set.
    EXPECT_STREQ(GetItemLayout(C::Marital, false), "Scenes/ItemsScene/PropertyItems/TallItem.ksb");
    EXPECT_STREQ(GetItemLayout(C::Clothes, true), "Scenes/ItemsScene/PropertyItems/TallItem.ksb");
    EXPECT_STREQ(GetItemLayout(C::Transport, false), "Scenes/ItemsScene/PropertyItems/TransportItem.ksb");
    EXPECT_STREQ(GetItemLayout(C::Education, false), "Scenes/ItemsScene/PropertyItems/EducationItem.ksb");
    EXPECT_STREQ(GetItemLayout(C::Job, false), "Scenes/ItemsScene/Job/JobItem.ksb");
    EXPECT_STREQ(GetItemLayout(C::Health, true), "Scenes/ItemsScene/WelfareItem/AdsItem.ksb");
    EXPECT_STREQ(GetItemLayout(C::Happiness, false), "Scenes/ItemsScene/WelfareItem/Item.ksb");
    EXPECT_STREQ(GetItemLayout(C::Investition, false), "Scenes/ItemsScene/PropertyItems/InvestitionItem.ksb");
    EXPECT_STREQ(GetItemLayout(C::Food, false), "Scenes/ItemsScene/PropertyItems/Item.ksb");
    EXPECT_STREQ(GetPremiumItemLayout(C::Investition),
                 "Scenes/ItemsScene/PropertyItems/InvestitionItemPremium.ksb");
    EXPECT_STREQ(GetPremiumItemLayout(C::Education),
                 "Scenes/ItemsScene/PropertyItems/EducationPremiumItem.ksb");
    // Transport has a plain layout of its own but no premium one, so it falls back to the general
    // premium item.
    EXPECT_STREQ(GetPremiumItemLayout(C::Transport), "Scenes/ItemsScene/PropertyItems/PremiumItem.ksb");
    EXPECT_STREQ(GetListLayout(C::Clothes), "Scenes/ItemsScene/PropertyItems/TallItemsList.ksb");
    EXPECT_STREQ(GetListLayout(C::Health), "Scenes/ItemsScene/WelfareItem/List.ksb");
    EXPECT_STREQ(GetListLayout(C::Job), "Scenes/ItemsScene/PropertyItems/List.ksb");
    EXPECT_STREQ(GetListLayout(static_cast<C>(40)), "Scenes/ItemsScene/PropertyItems/List.ksb");
    EXPECT_STREQ(GetItemDialogLayout(), "Scenes/ItemsScene/Dialog/PopUp.ksb");
    EXPECT_STREQ(GetPremiumItemDialogLayout(), "Scenes/ItemsScene/Dialog/PremiumPopUp.ksb");
}

TEST(ItemsSectionsTest, ColoursByCategoryAndRole)
{
    struct Case
    {
        int category;
        int role;
        kiln::Color3B color;
    };
    // A role of -1 gives white and a category of -3 gives black, so the two kinds of bad input
    // have different fallbacks. Category 10 is black in both roles tried.
    const Case cases[] = {
        {0, 0, {36, 140, 234}}, {2, 1, {236, 104, 20}},    {2, 2, {252, 193, 102}}, {2, 5, {255, 255, 255}},
        {10, 0, {0, 0, 0}},     {10, 2, {0, 0, 0}},        {9, 0, {253, 142, 45}},  {7, 2, {151, 153, 254}},
        {-3, 0, {0, 0, 0}},     {11, -1, {255, 255, 255}},
    };
    for (const Case& row : cases)
        EXPECT_EQ(GetCategoryColor(static_cast<ItemCategory>(row.category), row.role), row.color)
            << row.category << " " << row.role;
    const std::array<kiln::Color4B, 4> food = GetBackgroundColors(ItemCategory::Food);
    EXPECT_EQ(food[0], kiln::Color4B(252, 193, 102, 255));
    EXPECT_EQ(food[3], kiln::Color4B(250, 118, 57, 255));
    // The array comes back by value, and the loop keeps that temporary alive until it ends. All
    // four colours have alpha 0, against 255 for the food colours checked above.
    for (const kiln::Color4B& colour : GetBackgroundColors(ItemCategory::Garage))
        EXPECT_EQ(colour, kiln::Color4B(0, 0, 0, 0));

    EXPECT_EQ(ParseColorRole("IconPanel"), ColorRole::IconPanel);
    EXPECT_EQ(ParseColorRole("PopUp"), ColorRole::PopUp);
    EXPECT_EQ(ParseColorRole("DisabledItem"), ColorRole::DisabledItem);
    // Names must match exactly: a different case, a trailing space or a mere prefix gives no role.
    for (const char* name : {"popup", "PopUp ", "", "Pop"})
        EXPECT_EQ(ParseColorRole(name), std::nullopt) << name;
}

TEST(ItemsSectionsTest, ClothesIconsNameTheCharacterModel)
{
    EXPECT_EQ(GetItemIconName(CharacterModel::Marcus, "Clothes3", ItemCategory::Clothes), "MarcusClothes3");
    EXPECT_EQ(GetItemIconName(CharacterModel::Jordan, "Clothes3", ItemCategory::Clothes), "JordanClothes3");
    EXPECT_EQ(GetItemIconName(CharacterModel::Marcus, "Food2", ItemCategory::Food), "Food2");
}

TEST(ItemsSectionsTest, StatesAreNamedAsTheirAnimations)
{
    // The index is the numeric value of State, so this order has to follow the enum.
    const char* names[] = {"Locked", "NotAvaliable", "Available", "InProgress", "Active"};
    for (int state = 0; state < 5; ++state)
        EXPECT_STREQ(ToString(static_cast<State>(state)), names[state]) << state;
    // Values just past either end must still give a string, since EXPECT_STREQ fails when null
    // meets text.
    EXPECT_STREQ(ToString(static_cast<State>(5)), "");
    EXPECT_STREQ(ToString(static_cast<State>(-1)), "");
}

} // namespace
} // namespace Velmora::ItemsScene
