// The icons' art as the built bundle holds it and as the bundle program draws it: within a list no two
// items share an outline (faded or tinted black a row shows little more), every icon stands on the rim of
// its kind's colour, an icon's words are read or refused, and clothes are worn as their pictures show them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "tools/bundle/ArtKit.h"
#include "tools/bundle/BundleError.h"
#include "tools/bundle/Canvas.h"
#include "tools/bundle/Files.h"
#include "tools/bundle/Glyphs.h"
#include "tools/bundle/Json.h"
#include "tools/bundle/Pictures.h"
#include "tools/bundle/Sheet.h"

namespace Velmora::Bundle::iconart
{
namespace
{

namespace fs = std::filesystem;

const fs::path kBuilt = fs::path(VELMORA_BUNDLE_DIR);
const char* const kFolders[] = {"2x", "3x"};
const fs::path kArt = fs::path(VELMORA_RESOURCES_DIR) / "Art";
const fs::path kColourEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
const fs::path kBoldFont = "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf";
constexpr int kCells = 24;

// One frame of a sheet: its pixels, straight RGBA rows top first.
struct Frame
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const
    {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
    }
};

// The frames of a built sheet by name.
std::map<std::string, Frame> SheetFrames(const std::string& sheet, const char* folder = "2x")
{
    std::map<std::string, Frame> frames;
    const kiln::ValueMap plist =
        kiln::FileUtils::getInstance()->readValueMapFromFile((kBuilt / folder / (sheet + ".plist")).string());
    kiln::Image image;
    if (!plist.contains("frames") || !image.initWithImageFile((kBuilt / folder / (sheet + ".png")).string()))
        return frames;
    for (const auto& [name, value] : plist.at("frames").asValueMap())
    {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(value.asValueMap().at("frame").asString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w,
                        &h) != 4)
            continue;
        Frame frame{w, h, {}};
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
            {
                const unsigned char* p =
                    image.getData() +
                    (static_cast<std::size_t>(row) * static_cast<std::size_t>(image.getWidth()) + column) * 4;
                const int alpha = p[3];
                // Straight colours where the decoder premultiplied them.
                for (int c = 0; c < 3; ++c)
                    frame.rgba.push_back(static_cast<std::uint8_t>(image.hasPremultipliedAlpha() && alpha > 0
                                                                       ? std::min(255, p[c] * 255 / alpha)
                                                                       : p[c]));
                frame.rgba.push_back(static_cast<std::uint8_t>(alpha));
            }
        frames[name] = std::move(frame);
    }
    return frames;
}

std::vector<bool> OutlineOf(const Frame& frame)
{
    std::vector<bool> shape(kCells * kCells);
    for (int v = 0; v < kCells; ++v)
        for (int u = 0; u < kCells; ++u)
            shape[static_cast<std::size_t>(v * kCells + u)] =
                frame.at((2 * u + 1) * frame.width / (2 * kCells),
                         (2 * v + 1) * frame.height / (2 * kCells))[3] >= 128;
    return shape;
}

double Shared(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        both += a[i] && b[i] ? 1 : 0;
        either += a[i] || b[i] ? 1 : 0;
    }
    return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

// A list's pictures: the frames of a sheet whose names match, grouped by the part of the name that makes
// them one thing (a car and its tuned variant), or each its own.
struct List
{
    const char* sheet;
    const char* frames; // a pattern of the names
    const char* same;   // a pattern whose first group names one thing, or ""
};

TEST(IconArt, NoTwoItemsOfAListShareAnOutline)
{
    const List lists[] = {
        {"MaritalIcons", R"(Marital/.*)", ""},
        {"TransportIcons", R"(Transport/.*)", ""},
        {"FoodIcons", R"(Food/.*)", ""},
        {"AccommodationIcons", R"(Accommodation/.*)", ""},
        {"ClothesIcons", R"(Clothes/Clothes\d+Icon\.png)", ""},
        {"EducationIcons", R"(.*)", ""},
        {"HealthIcons", R"(.*)", ""},
        {"HappinessIcons", R"(.*)", ""},
        {"Job1Icons", R"(.*)", ""},
        {"Job2Icons", R"(.*)", ""},
        {"Job3Icons", R"(.*)", ""},
        {"Job4Icons", R"(.*)", ""},
        {"Job5Icons", R"(.*)", ""},
        {"Job6Icons", R"(.*)", ""},
        {"Job7Icons", R"(.*)", ""},
        {"InvestIcons", R"(.*)", ""},
        // The store's one list: its kits, coins, boosts, rejuvenations and investments.
        {"StoreIcons",
         R"(Store(StarterKit|PlayerKit|WinnerKit|CoinsKit1|IncomeKit|NoADS|PriorityPass|Coins\d|Income\d|)"
         R"(Rejuvenation\d|Invest(Premium)?\d)\.png)",
         ""},
        {"CollectionIcons", R"(Collection\d+\.\d\.png)", R"((Collection\d+)\..*)"},
        {"Business", R"(Business_\d+\.png)", ""},
    };
    // As the screen check tells them apart, at both densities.
    constexpr double kApart = 0.9;
    for (const char* folder : kFolders)
        for (const List& list : lists)
        {
            SCOPED_TRACE(std::string(folder) + "/" + list.sheet);
            const std::map<std::string, Frame> frames = SheetFrames(list.sheet, folder);
            ASSERT_FALSE(frames.empty());
            const std::regex wanted(list.frames);
            const std::regex same(*list.same != '\0' ? list.same : "$^");
            std::vector<std::pair<std::string, std::vector<bool>>> outlines;
            for (const auto& [name, frame] : frames)
                if (std::regex_match(name, wanted))
                    outlines.emplace_back(name, OutlineOf(frame));
            EXPECT_GE(outlines.size(), 2u);
            const auto thing = [&](const std::string& name)
            {
                std::smatch match;
                return std::regex_match(name, match, same) ? match[1].str() : name;
            };
            for (std::size_t j = 1; j < outlines.size(); ++j)
                for (std::size_t i = 0; i < j; ++i)
                    if (thing(outlines[i].first) != thing(outlines[j].first))
                        EXPECT_LT(Shared(outlines[i].second, outlines[j].second), kApart)
                            << outlines[i].first << " and " << outlines[j].first << " have one outline";
        }
}

// The colours a kind's icons are rimmed in, from the sources: the rim (the kind's own, else the style's)
// and the hairline round it.
std::pair<Colour, Colour> RimOf(const std::string& kind)
{
    const Style style = Style::read(JsonTable(kArt / "Style.json"));
    const JsonTable emoji(kArt / "Emoji.json");
    const rapidjson::Value* rims = emoji.optionalMember(emoji.root(), "rims", "emoji");
    const bool own = rims != nullptr && rims->HasMember(kind.c_str());
    return {style.colour(own ? (*rims)[kind.c_str()].GetString() : style.iconRimColour),
            style.colour(style.iconEdgeColour)};
}

bool Near(const std::uint8_t* pixel, const Colour& colour)
{
    const float want[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>(pixel[c]) - static_cast<int>(want[c] * 255.f + 0.5f)) > 48)
            return false;
    return true;
}

TEST(IconArt, EveryIconStandsOnTheRimOfItsKindsColourInsideAHairline)
{
    // Light on a dark tile, dark on a light card: the rim and its hairline.
    for (const char* kind : {"Food", "Accommodation", "Job3", "Transport", "Store", "Collection"})
    {
        SCOPED_TRACE(kind);
        const auto [rim, edge] = RimOf(kind);
        for (const auto& [name, frame] : SheetFrames(std::string(kind) + "Icons", "3x"))
        {
            // The outermost opaque pixels, those beside a transparent one, and the pixels a few further in.
            int outer = 0, hairline = 0, rimmed = 0;
            for (int y = 5; y + 5 < frame.height; ++y)
                for (int x = 5; x + 5 < frame.width; ++x)
                {
                    if (frame.at(x, y)[3] < 200)
                        continue;
                    for (const auto& [dx, dy] :
                         {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
                    {
                        if (frame.at(x + dx, y + dy)[3] >= 128)
                            continue;
                        ++outer;
                        hairline += Near(frame.at(x, y), edge) ? 1 : 0;
                        rimmed += Near(frame.at(x - 4 * dx, y - 4 * dy), rim) ? 1 : 0;
                        break;
                    }
                }
            ASSERT_GT(outer, 0) << name;
            EXPECT_GE(hairline, outer * 8 / 10)
                << name << ": " << hairline << " of " << outer << " in the hairline";
            EXPECT_GE(rimmed, outer * 8 / 10) << name << ": " << rimmed << " of " << outer << " on the rim";
        }
    }
}

TEST(IconArt, AnIconsWordsAreReadOrRefused)
{
    const IconArt car = IconArt::parse("🚗 #2B2B2E low=0.6 flip +✨");
    EXPECT_EQ(car.emoji, "🚗");
    ASSERT_TRUE(car.paint.has_value());
    EXPECT_NEAR(car.paint->r, 0x2B / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(car.height, 0.6f);
    EXPECT_TRUE(car.flip);
    EXPECT_EQ(car.badge, "✨");
    const IconArt plain = IconArt::parse("🍋");
    EXPECT_EQ(plain.emoji, "🍋");
    EXPECT_FALSE(plain.paint.has_value() || plain.flip || !plain.badge.empty());
    EXPECT_FLOAT_EQ(plain.height, 1.0f);
    for (const char* refused : {"🚗 low=0.1", "🚗 low=wide", "🚗 bold", "🚗 #12"})
    {
        SCOPED_TRACE(refused);
        EXPECT_THROW((void)IconArt::parse(refused), BundleError);
    }
}

TEST(IconArt, ARimFollowsTheOutlineAtItsWidthAndTheBadgeSitsOnItsOwn)
{
    const Glyphs glyphs(kColourEmoji, kBoldFont);
    const Colour ink = Colour::parse("#15181C");
    // The same lemon on a rim that shows nothing and on an ink one.
    const Canvas bare = glyphs.icon("🍋", 96, IconRim{6.0f, Colour{0, 0, 0, 0}, 0.0f, ink});
    const Canvas rimmed = glyphs.icon("🍋", 96, IconRim{6.0f, ink, 0.0f, ink});
    int rimPixels = 0, offColour = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
        {
            const std::uint32_t pixel = rimmed.rgba8(x, y);
            if (bare.alphaAt(x, y) > 0.01f || (pixel >> 24) != 255)
                continue;
            ++rimPixels;
            offColour += std::abs(static_cast<int>(pixel & 0xFF) - 0x15) > 8 ? 1 : 0;
        }
    // About the lemon's outline times the rim's width, all of it ink.
    EXPECT_GT(rimPixels, 800);
    EXPECT_EQ(offColour, 0);
    // A badge's flame over the bottom right corner of a blue drop.
    const Canvas drop = glyphs.icon("💧", 96, IconRim{6.0f, ink, 0.0f, ink});
    const Canvas badged = glyphs.icon("💧 +🔥", 96, IconRim{6.0f, ink, 0.0f, ink});
    const auto flames = [](const Canvas& picture)
    {
        int orange = 0;
        for (int y = 60; y < 96; ++y)
            for (int x = 60; x < 96; ++x)
            {
                const std::uint32_t pixel = picture.rgba8(x, y);
                orange += (pixel & 0xFF) > 200 && (pixel >> 8 & 0xFF) < 150 && (pixel >> 24) > 200 ? 1 : 0;
            }
        return orange;
    };
    EXPECT_EQ(flames(drop), 0);
    EXPECT_GT(flames(badged), 60);
}

TEST(IconArt, JeansAreWornAsTrousersUnderAWhiteTShirtAndNoClothesLeaveTheLegs)
{
    const Glyphs glyphs(kColourEmoji, kBoldFont);
    const Style style = Style::read(JsonTable(kArt / "Style.json"));
    const std::vector<SheetFrame> frames = drawCharacterFrames(style, glyphs, 1.0f, {{"Clothes2", "👖"}});
    const auto frame = [&](const std::string& name) -> const Canvas*
    {
        for (const SheetFrame& each : frames)
            if (each.name == name)
                return &each.picture;
        return nullptr;
    };
    const Canvas* jeans = frame("MarcusClothes2.png");
    const Canvas* none = frame("MarcusClothes0.png");
    ASSERT_NE(jeans, nullptr);
    ASSERT_NE(none, nullptr);
    const auto at = [](const Canvas& picture, float u, float v)
    { return picture.rgba8(static_cast<int>(u * picture.width()), static_cast<int>(v * picture.height())); };
    for (const float u : {0.39f, 0.61f})
    {
        // The legs (beside their seams): blue jeans over them, where no clothes leave the figure's own
        // trousers to show.
        const std::uint32_t leg = at(*jeans, u, 0.88f);
        EXPECT_EQ(leg >> 24, 255u) << u;
        EXPECT_GT(static_cast<int>(leg >> 16 & 0xFF), static_cast<int>(leg & 0xFF) + 60)
            << "blue leads: " << u;
        EXPECT_EQ(at(*none, u, 0.88f) >> 24, 0u) << u;
    }
    // The torso: a light T-shirt, not the jeans' blue.
    const std::uint32_t shirt = at(*jeans, 0.5f, 0.7f);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_GT(static_cast<int>(shirt >> (8 * channel) & 0xFF), 200) << channel;
}

} // namespace
} // namespace Velmora::Bundle::iconart
