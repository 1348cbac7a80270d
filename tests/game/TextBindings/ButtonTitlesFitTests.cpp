// Every one-line text of the game's own that a layout lays on a button, an image or a panel of fixed size
// fits within it in every language the game offers, with the language's font: a title running up to or over
// a button's rounded ends reads as cut, a text over a plate's edge as spilt, one over the button's icon as
// pasted on it. A text laid out in a box holds in it: on one line when the box is one line high, else in the
// lines it wraps to at the box's width. So does every item's description in the boxes of the rows and
// dialogs that show it (their letters beyond the box would be cut, and run into the label below), and every
// item's title stays below the top edge of the card that shows it (a mark over a capital, a Thai tone mark
// or a Chinese character reaching the card's border reads as cut by it).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/2d/Label.h"
#include "game/Text/Languages.h"
#include "game/Text/Localization.h"
#include "game/TextBindings/TextReaders.h"
#include "tests/engine/2d/TextTestSupport.h"

namespace Velmora
{
namespace
{

namespace fs = std::filesystem;

// What a title leaves free at each end of its button, in the layout's units: about a rounded end.
constexpr float kMargin = 6.f;

struct Span
{
    float low = 0.f;
    float high = 0.f;
    bool Meets(const Span& other) const { return low < other.high && high > other.low; }
};

struct Icon
{
    std::string name;
    Span across; // along the width
    Span up;     // along the height
};

struct Title
{
    std::string layout;
    std::string node; // the button, plate or box
    std::string key;
    std::string font;
    float fontSize = 0.f;
    float scale = 1.f;
    float x = 0.f; // the anchor's place on its button or plate
    float anchorX = 0.5f;
    float width = 0.f;  // the button's or plate's
    float margin = 0.f; // left free at each end
    float height = 0.f; // a box of several lines: its height, which the text wrapped to its width must fit
    float y = 0.f;      // the anchor's height on its button or plate
    float anchorY = 0.5f;
    // The icons on its button, plate or panel.
    std::vector<Icon> icons;
};

float Attribute(const pugi::xml_node& node, const char* child, const char* name, float fallback)
{
    const pugi::xml_attribute attribute = node.child(child).attribute(name);
    return attribute ? attribute.as_float(fallback) : fallback;
}

// The key of a "Localize(key)" handler, or empty.
std::string LocalizedKey(std::string_view userData)
{
    constexpr std::string_view head = "Localize(";
    if (userData.substr(0, head.size()) != head || userData.back() != ')')
        return {};
    return std::string(userData.substr(head.size(), userData.size() - head.size() - 1));
}

// The span of a node of `length` along an axis, scaled about its anchor.
Span SpanOf(const pugi::xml_node& node, const char* axis, float length)
{
    const float scaled = length * Attribute(node, "Scale", axis[0] == 'X' ? "ScaleX" : "ScaleY", 1.f);
    const float low = Attribute(node, "Position", axis, 0.f) -
                      Attribute(node, "AnchorPoint", axis[0] == 'X' ? "ScaleX" : "ScaleY", 0.f) * scaled;
    return {low, low + scaled};
}

// A sprite of a known size.
std::optional<Icon> IconOf(const pugi::xml_node& sprite)
{
    const float width = Attribute(sprite, "Size", "X", 0.f);
    const float height = Attribute(sprite, "Size", "Y", 0.f);
    if (width <= 0.f || height <= 0.f)
        return std::nullopt;
    return Icon{sprite.attribute("Name").as_string(), SpanOf(sprite, "X", width),
                SpanOf(sprite, "Y", height)};
}

// One-line localized texts laid on fixed-size buttons, images and panels, and in one-line boxes.
std::vector<Title> Titles()
{
    std::vector<Title> titles;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(fs::path(VELMORA_RESOURCES_DIR) / "Scenes"))
    {
        if (entry.path().extension() != ".xml")
            continue;
        pugi::xml_document document;
        if (!document.load_file(entry.path().c_str()))
            continue;
        const std::string layout = fs::relative(entry.path(), VELMORA_RESOURCES_DIR).string();
        for (const pugi::xpath_node& found : document.select_nodes(
                 "//AbstractNodeData[@ctype='ButtonObjectData' or @ctype='ImageViewObjectData' or "
                 "@ctype='PanelObjectData']"))
        {
            const pugi::xml_node button = found.node();
            const float width = Attribute(button, "Size", "X", 0.f);
            const bool isButton =
                std::string_view(button.attribute("ctype").as_string()) == "ButtonObjectData";
            if (width <= 0.f)
                continue;
            std::vector<Icon> icons;
            for (const pugi::xml_node& child : button.child("Children").children("AbstractNodeData"))
                if (std::string_view(child.attribute("ctype").as_string()) == "SpriteObjectData" &&
                    child.attribute("VisibleForFrame").as_bool(true))
                    if (const std::optional<Icon> icon = IconOf(child))
                        icons.push_back(*icon);
            for (const pugi::xml_node& child : button.child("Children").children("AbstractNodeData"))
            {
                const std::string key = LocalizedKey(child.attribute("UserData").as_string());
                if (std::string_view(child.attribute("ctype").as_string()) != "TextObjectData" ||
                    key.empty() || child.attribute("IsCustomSize").as_bool() ||
                    !child.attribute("VisibleForFrame").as_bool(true))
                    continue;
                titles.push_back(
                    {layout, button.attribute("Name").as_string(), key,
                     child.child("FontResource").attribute("Path").as_string(),
                     child.attribute("FontSize").as_float(20.f), Attribute(child, "Scale", "ScaleX", 1.f),
                     Attribute(child, "Position", "X", 0.f), Attribute(child, "AnchorPoint", "ScaleX", 0.f),
                     width, isButton ? kMargin : 0.f, 0.f, Attribute(child, "Position", "Y", 0.f),
                     Attribute(child, "AnchorPoint", "ScaleY", 0.f), icons});
            }
        }
        // A box a text is laid out in: one line high, it must hold the line; higher, the lines it wraps to.
        for (const pugi::xpath_node& found :
             document.select_nodes("//AbstractNodeData[@ctype='TextObjectData' and @IsCustomSize='True']"))
        {
            const pugi::xml_node box = found.node();
            const std::string key = LocalizedKey(box.attribute("UserData").as_string());
            const float fontSize = box.attribute("FontSize").as_float(20.f);
            const float height = Attribute(box, "Size", "Y", 0.f);
            if (key.empty())
                continue;
            titles.push_back({layout,
                              box.attribute("Name").as_string(),
                              key,
                              box.child("FontResource").attribute("Path").as_string(),
                              fontSize,
                              1.f,
                              0.f,
                              0.f,
                              Attribute(box, "Size", "X", 0.f),
                              0.f,
                              height >= 2.f * fontSize ? height : 0.f,
                              0.f,
                              0.5f,
                              {}});
        }
    }
    return titles;
}

// Texts and fonts are the bundle's, which the game draws with. Its folder is searched first for the texts;
// fonts are named by their path in it, since the fixture's fonts of the same names carry other faces.
class ButtonTitlesFit : public kiln::testing::TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        if (!fs::exists(fs::path(VELMORA_BUNDLE_DIR) / "Fonts"))
            GTEST_SKIP() << "the bundle has no fonts";
        files->addSearchPath(VELMORA_BUNDLE_DIR, true);
    }

    static std::string BundleFont(const std::string& name)
    {
        return std::string(VELMORA_BUNDLE_DIR) + "/" + name;
    }

    static void LoadLanguage(Text::Localization& texts, const std::string& code)
    {
        texts.Clear();
        for (const std::string& file : GetLocalizationFiles(code))
            texts.Load(file);
    }
};

TEST_F(ButtonTitlesFit, EveryLocalizedTitleStaysWithinItsButtonOrPlateInEveryLanguage)
{
    const std::vector<Title> titles = Titles();
    ASSERT_GT(titles.size(), 50u) << "the layouts' button titles were not found";
    std::vector<std::string> misfits;
    Text::Localization texts;
    for (const std::string& code : GetSupportedLanguages())
    {
        LoadLanguage(texts, code);
        const LanguageFont& fonts = LanguageFonts.at(code);
        for (const Title& title : titles)
        {
            const std::optional<std::string_view> text = texts.Find(title.key);
            if (!text || (title.height == 0.f && text->find('\n') != std::string_view::npos))
                continue;
            kiln::Label* label = kiln::Label::createWithTTF(
                std::string(*text), BundleFont(KilnStudio::ChooseLanguageFont(title.font, fonts)),
                title.fontSize);
            ASSERT_NE(label, nullptr) << code << " " << title.key;
            if (title.height > 0.f)
            {
                label->setDimensions(title.width, 0.f);
                // A line's leading may stand out of the box by a quarter line, no more.
                const float high = label->getContentSize().height;
                const int lines = std::max(1, label->getStringNumLines());
                if (high > title.height + 0.25f * high / static_cast<float>(lines))
                    misfits.push_back(code + " " + title.layout + " " + title.node + " \"" +
                                      std::string(*text) + "\": " + std::to_string(lines) + " lines, " +
                                      std::to_string(static_cast<int>(high)) + " high in a box " +
                                      std::to_string(static_cast<int>(title.height)) + " high");
                continue;
            }
            const float wide = label->getContentSize().width * title.scale;
            const float left = title.x - title.anchorX * wide;
            if (left < title.margin || left + wide > title.width - title.margin)
                misfits.push_back(code + " " + title.layout + " " + title.node + " \"" + std::string(*text) +
                                  "\": " + std::to_string(static_cast<int>(wide)) + " wide from " +
                                  std::to_string(static_cast<int>(left)) + " on " +
                                  std::to_string(static_cast<int>(title.width)));
            // The line's height is about its font's size.
            const float tall = title.fontSize * title.scale;
            const Span across{left, left + wide};
            const Span up{title.y - title.anchorY * tall, title.y + (1.f - title.anchorY) * tall};
            for (const Icon& icon : title.icons)
                if (across.Meets(icon.across) && up.Meets(icon.up))
                    misfits.push_back(code + " " + title.layout + " " + title.node + " \"" +
                                      std::string(*text) + "\": from " +
                                      std::to_string(static_cast<int>(left)) + " to " +
                                      std::to_string(static_cast<int>(left + wide)) + " over " + icon.name +
                                      " from " + std::to_string(static_cast<int>(icon.across.low)) + " to " +
                                      std::to_string(static_cast<int>(icon.across.high)));
        }
    }
    std::string report;
    for (const std::string& misfit : misfits)
        report += "\n  " + misfit;
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " titles leave their buttons or plates:" << report;
}

// A box that shows an item's text from a dictionary ("InfoLabel(Description)": "ItemsDetails",
// "InfoLabel(Premium)": "PremiumItemsDetails").
struct DetailsBox
{
    std::string layout;
    std::string node;
    std::string dictionary;
    std::string font;
    float fontSize = 0.f;
    float width = 0.f;
    float height = 0.f;
};

std::vector<DetailsBox> DetailsBoxes()
{
    std::vector<DetailsBox> boxes;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(fs::path(VELMORA_RESOURCES_DIR) / "Scenes"))
    {
        pugi::xml_document document;
        if (entry.path().extension() != ".xml" || !document.load_file(entry.path().c_str()))
            continue;
        for (const pugi::xpath_node& found :
             document.select_nodes("//AbstractNodeData[@ctype='TextObjectData' and @IsCustomSize='True']"))
        {
            const pugi::xml_node box = found.node();
            const std::string_view handlers = box.attribute("UserData").as_string();
            const char* dictionary =
                handlers.find("InfoLabel(Description)") != std::string_view::npos ? "ItemsDetails"
                : handlers.find("InfoLabel(Premium)") != std::string_view::npos   ? "PremiumItemsDetails"
                                                                                  : nullptr;
            if (dictionary == nullptr)
                continue;
            boxes.push_back({fs::relative(entry.path(), VELMORA_RESOURCES_DIR).string(),
                             box.attribute("Name").as_string(), dictionary,
                             box.child("FontResource").attribute("Path").as_string(),
                             box.attribute("FontSize").as_float(20.f), Attribute(box, "Size", "X", 0.f),
                             Attribute(box, "Size", "Y", 0.f)});
        }
    }
    return boxes;
}

TEST_F(ButtonTitlesFit, EveryItemsDescriptionHoldsInTheBoxesThatShowItInEveryLanguage)
{
    const std::vector<DetailsBox> boxes = DetailsBoxes();
    ASSERT_GE(boxes.size(), 10u) << "the rows' and dialogs' description boxes were not found";
    std::vector<std::string> misfits;
    Text::Localization texts;
    std::size_t measured = 0;
    for (const std::string& code : GetSupportedLanguages())
    {
        LoadLanguage(texts, code);
        const LanguageFont& fonts = LanguageFonts.at(code);
        for (const DetailsBox& box : boxes)
            for (const auto& [id, text] : texts.GetMap(box.dictionary))
            {
                kiln::Label* label = kiln::Label::createWithTTF(
                    std::string(text), BundleFont(KilnStudio::ChooseLanguageFont(box.font, fonts)),
                    box.fontSize);
                ASSERT_NE(label, nullptr) << code << " " << id;
                label->setDimensions(box.width, 0.f);
                ++measured;
                // A line's leading may stand out of the box by a quarter line, no more.
                const float high = label->getContentSize().height;
                const int lines = std::max(1, label->getStringNumLines());
                if (high > box.height + 0.25f * high / static_cast<float>(lines))
                    misfits.push_back(code + " " + box.layout + " " + box.node + " " + std::string(id) +
                                      " \"" + std::string(text) + "\": " + std::to_string(lines) +
                                      " lines, " + std::to_string(static_cast<int>(high)) +
                                      " high in a box " + std::to_string(static_cast<int>(box.height)) +
                                      " high");
            }
    }
    EXPECT_GT(measured, 21u * 10u) << "the languages' item descriptions were not found";
    std::string report;
    for (const std::string& misfit : misfits)
        report += "\n  " + misfit;
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " descriptions leave their boxes:" << report;
}

// A row's title, upper-cased as rows show it, laid on a card ("Card.png": its top edge is drawn from the
// 4th to the 7th unit below its box's top, 2x art in the layout's units).
struct CardTitle
{
    std::string layout;
    std::string font;
    float fontSize = 0.f;
    float y = 0.f; // the anchor's height on the card
    float anchorY = 0.5f;
    float cardHeight = 0.f;
};

// Below the card's box top: its transparent margin and its border, then what a glyph's box leaves free
// over its ink, about two points at scale 1 clear of the border.
constexpr float kCardEdge = 7.f;
constexpr float kClearOfEdge = 3.f;

std::vector<CardTitle> CardTitles()
{
    std::vector<CardTitle> titles;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(fs::path(VELMORA_RESOURCES_DIR) / "Scenes"))
    {
        pugi::xml_document document;
        if (entry.path().extension() != ".xml" || !document.load_file(entry.path().c_str()))
            continue;
        for (const pugi::xpath_node& found : document.select_nodes(
                 "//AbstractNodeData[@ctype='TextObjectData' and @UserData='InfoLabel(Title)']"))
        {
            const pugi::xml_node title = found.node();
            const pugi::xml_node card = title.parent().parent();
            if (std::string_view(card.child("FileData").attribute("Path").as_string()) != "Card.png" ||
                title.attribute("IsCustomSize").as_bool(false))
                continue;
            titles.push_back(
                {fs::relative(entry.path(), VELMORA_RESOURCES_DIR).string(),
                 title.child("FontResource").attribute("Path").as_string(),
                 title.attribute("FontSize").as_float(20.f), Attribute(title, "Position", "Y", 0.f),
                 Attribute(title, "AnchorPoint", "ScaleY", 0.f), Attribute(card, "Size", "Y", 0.f)});
        }
    }
    return titles;
}

TEST_F(ButtonTitlesFit, EveryItemsTitleStaysBelowTheTopEdgeOfItsCardInEveryLanguage)
{
    const std::vector<CardTitle> titles = CardTitles();
    ASSERT_GE(titles.size(), 8u) << "the item rows' titles were not found";
    std::vector<std::string> misfits;
    Text::Localization texts;
    std::size_t measured = 0;
    for (const std::string& code : GetSupportedLanguages())
    {
        LoadLanguage(texts, code);
        const LanguageFont& fonts = LanguageFonts.at(code);
        // By font, size and anchor: how far above its anchor the language's tallest title reaches, and it.
        std::map<std::string, std::pair<float, std::string>> tallest;
        for (const CardTitle& title : titles)
        {
            const std::string font = KilnStudio::ChooseLanguageFont(title.font, fonts);
            const std::string key =
                font + " " + std::to_string(title.fontSize) + " " + std::to_string(title.anchorY);
            auto found = tallest.find(key);
            if (found == tallest.end())
            {
                std::pair<float, std::string> most{-1e9f, {}};
                for (const auto& [id, text] : texts.GetMap("ItemsTitles"))
                {
                    const std::string shown = Text::UppercaseUtf8(text, code);
                    kiln::Label* label = kiln::Label::createWithTTF(shown, BundleFont(font), title.fontSize);
                    ASSERT_NE(label, nullptr) << code << " " << id;
                    ++measured;
                    // The size first: it lays the letters out.
                    float top = -title.anchorY * label->getContentSize().height;
                    float highest = 0.f;
                    for (const auto& quad : label->getQuads())
                        highest = std::max(highest, quad.position.y);
                    top += highest;
                    if (top > most.first)
                        most = {top, shown};
                }
                found = tallest.emplace(key, most).first;
            }
            const float top = title.y + found->second.first;
            const float limit = title.cardHeight - kCardEdge - kClearOfEdge;
            if (top > limit)
                misfits.push_back(code + " " + title.layout + " \"" + found->second.second + "\": up to " +
                                  std::to_string(top) + " on a card whose edge leaves up to " +
                                  std::to_string(limit));
        }
    }
    EXPECT_GT(measured, 21u * 100u) << "the languages' item titles were not found";
    std::string report;
    for (const std::string& misfit : misfits)
        report += "\n  " + misfit;
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " row titles reach their card's edge:" << report;
}

} // namespace
} // namespace Velmora
