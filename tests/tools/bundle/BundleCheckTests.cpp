// The bundle check, over the bundle the build made: every layout loads as its screen loads it, every
// frame a layout names is in a sheet it loads, every sheet, font and sound decodes, the configuration and
// the tower table parse, the icon sheets hold every identifier of the content tables, and English has
// every text key the code and the layouts look up.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <flatbuffers/flatbuffers.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pugixml.hpp>
#include <rapidjson/document.h>

#include "engine/2d/Node.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/schema/Layout_generated.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/List.h"
#include "game/Kiln/Marker.h"
#include "game/Quantities/ItemCategory.h"
#include "game/Settings/Balance.h"
#include "game/Settings/MiniGame.h"
#include "game/Settings/Store.h"
#include "game/Settings/TowerSettings.h"
#include "game/Settings/Wishes.h"
#include "game/StoreScene/Catalogue.h"
#include "game/Text/Languages.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/tools/bundle/ComposedGame.h"
#include "tests/tools/bundle/HandlerBindings.h"
#include "tools/bundle/Files.h"

namespace Velmora::Bundle::testing
{
namespace
{

namespace fs = std::filesystem;

const fs::path kBundle = VELMORA_BUNDLE_DIR;
const fs::path kSources = VELMORA_RESOURCES_DIR;
const fs::path kTree = VELMORA_SOURCE_DIR;
constexpr const char* kDensities[] = {"2x", "3x"};

// The files under a folder with the extension, as paths relative to `base`, sorted.
std::vector<std::string> filesUnder(const fs::path& folder, const std::string& extension,
                                    const fs::path& base)
{
    std::vector<std::string> files;
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == extension)
                files.push_back(fs::relative(entry.path(), base).string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string withExtension(std::string path, const std::string& extension)
{
    return path.substr(0, path.rfind('.')) + extension;
}

kiln::ValueMap propertyList(const fs::path& path)
{
    return kiln::FileUtils::getInstance()->readValueMapFromFile(path.string());
}

// The frame names of a sheet with their sizes ("{w,h}" read from "sourceSize").
std::map<std::string, std::pair<int, int>> framesOf(const fs::path& plist)
{
    std::map<std::string, std::pair<int, int>> frames;
    const kiln::ValueMap map = propertyList(plist);
    if (!map.contains("frames"))
        return frames;
    for (const auto& [name, value] : map.at("frames").asValueMap())
    {
        // The whole picture's size: a trimmed frame keeps less of it in the texture.
        int w = 0, h = 0;
        const std::string size = value.asValueMap().at("sourceSize").asString();
        if (std::sscanf(size.c_str(), "{%d,%d}", &w, &h) == 2)
            frames[name] = {w, h};
    }
    return frames;
}

// The identifiers of the content tables and the icon kinds whose sheets hold them: the shared lookup's
// construction (store products, welfare and inventory items, educations, jobs, investments), then the
// garage cars, the characters and the towers, each identifier under its first kind; then the investments
// again under the store's kind.
std::vector<std::pair<std::string, int>> ContentIdentifiers()
{
    std::vector<std::pair<std::string, int>> ids;
    std::set<std::string> seen;
    const auto add = [&](std::string_view id, int kind)
    {
        if (seen.emplace(id).second)
            ids.emplace_back(std::string(id), kind);
    };
    const Settings::Store store(Settings::kBuiltIn);
    const Settings::Balance balance(Settings::kBuiltIn);
    for (const auto& item : store.Coins)
        add(item.Id, 19);
    for (const auto* list :
         {&store.IncomeBoosts, &store.WelfareBoosts, &store.PremiumInvestition9, &store.PremiumInvestition8})
        for (const auto& item : *list)
            add(item.Id, 19);
    for (const auto* list : {&store.Kits, &store.Offers})
        for (const auto& item : *list)
            add(item.Id, 19);
    for (const auto& item : store.Rejuvenation)
        add(item.Id, 19);
    for (const auto& item : balance.WelfareItems[0].Items)
        add(item.Id, 14);
    for (const auto& item : balance.WelfareItems[1].Items)
        add(item.Id, 15);
    for (const auto& table : balance.InventoryItems)
        for (const auto& item : table.Items)
            add(item.Id, static_cast<int>(table.Key)); // categories 0 to 4 are kinds 0 to 4
    for (const auto& item : balance.Educations)
        add(item.Id, 5);
    for (const auto& job : balance.Jobs)
        add(job.Id, 6 + job.Tier);
    for (const auto& item : balance.Investitions)
        add(item.Id, 16);
    for (const auto& item : balance.Collections)
        add(item.Id, 17);
    for (const auto& item : store.Collections)
        add(item.Id, 17);
    for (std::string_view id : balance.Characters)
        add(id, 18);
    for (const auto& item : store.Characters)
        add(item.Id, 18);
    for (const auto& tower : Settings::TowerSettings::BuiltInTowers())
        add(tower.Id, 6);
    // The store's investment cells show the investments from the store's sheet.
    for (const auto& item : balance.Investitions)
        ids.emplace_back(std::string(item.Id), 19);
    return ids;
}

// The resource folder as the game sets it: the bundle, then its 2x art.
class BundleCheck : public kiln::testing::DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        (void)startDirector();
        kiln::FileUtils* files = kiln::FileUtils::getInstance();
        savedSearchPaths = files->getSearchPaths();
        files->setSearchPaths({kBundle.string(), (kBundle / "2x").string()});
        ASSERT_TRUE(fs::is_directory(kBundle)) << kBundle << ": build the target velmora_resources";
    }
    void TearDown() override
    {
        kiln::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        DirectorTest::TearDown();
    }
    std::vector<std::string> savedSearchPaths;
};

// A node a tutorial finds by its markers on a layout.
struct WantedMarker
{
    const char* layout;
    std::vector<std::string_view> markers;
    // The tutorial waits for a tap on it, so it must be a widget.
    bool control;
};

// The bundle as the game loads it: every layout with the loader the composition records for it.
class BundleLayouts : public ComposedGame
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::is_directory(kBundle)) << kBundle << ": build the target velmora_resources";
        ComposedGame::SetUp();
    }

    // Loads each layout as its screen loads it and looks for the markers in it.
    void ExpectEveryMarkerOnItsLayout(const std::vector<WantedMarker>& table);
};

TEST_F(BundleCheck, EverySceneHasItsLayoutAndEveryLayoutItsScene)
{
    std::vector<std::string> scenes;
    for (const std::string& scene : filesUnder(kSources / "Scenes", ".xml", kSources))
        scenes.push_back(withExtension(scene, ".ksb"));
    const std::vector<std::string> layouts = filesUnder(kBundle / "Scenes", ".ksb", kBundle);
    EXPECT_FALSE(layouts.empty());
    EXPECT_EQ(layouts, scenes);
    for (const std::string& layout : layouts)
    {
        const std::string bytes = readFile(kBundle / layout);
        flatbuffers::Verifier verifier(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_TRUE(kilnstudio::schema::VerifyLayoutRootBuffer(verifier)) << layout;
    }
}

TEST_F(BundleLayouts, EveryLayoutLoadsWithItsRecordedLoaderWithoutARefusal)
{
    for (const std::string& layout : filesUnder(kBundle / "Scenes", ".ksb", kBundle))
    {
        SCOPED_TRACE(layout);
        const RecordedLoader loading = LoaderFor(layout);
        ASSERT_NE(loading.loader, nullptr)
            << "the loader recorded under \"" << loading.pattern << "\" is gone";
        kiln::ScopedLogCapture capture;
        const kiln::RefPtr<kiln::Node> root(loading.loader->Load(layout));
        EXPECT_NE(root, nullptr);
        for (const std::string& line : capture.lines())
            ADD_FAILURE() << "logged while loading: " << line;
    }
}

// The listed pattern that names the layout with the most literal characters; none when no pattern does.
template <class Listed> auto ListedFor(const Listed& listed, const std::string& layout)
{
    auto best = listed.end();
    std::size_t bestLiterals = 0;
    for (auto it = listed.begin(); it != listed.end(); ++it)
    {
        if (::fnmatch(it->first.c_str(), layout.c_str(), 0) != 0)
            continue;
        const auto literals = static_cast<std::size_t>(
            std::count_if(it->first.begin(), it->first.end(), [](char c) { return c != '*' && c != '?'; }));
        if (best == listed.end() || literals > bestLiterals)
        {
            best = it;
            bestLiterals = literals;
        }
    }
    return best;
}

// A handler name that no registration of the layout's loader binds is skipped without a word: the node
// loses its label, its button or its component. The loaders are the ones the installers record for the
// layouts, a dialog factory's as it makes one for each dialog (its close and answer buttons with it);
// the names no loader binds are listed by the layouts they are in, and a listed name that the layouts'
// loader binds or no layout of them uses fails, so that the list only shrinks.
TEST_F(BundleLayouts, EveryHandlerALayoutNamesIsBoundByTheLoaderThatLoadsIt)
{
    const std::map<std::string, std::set<std::string>> notBoundHere = {
        // No loader binds "Button": the slot dialog's component finds it by its name.
        {"Scenes/Slots/Dialogs/X2Dialog.ksb", {"Button"}},
        {"Scenes/Slots/Dialogs/JackpotDialog.ksb", {"Button"}},
        {"Scenes/Slots/Dialogs/CashbackDialog.ksb", {"Button"}},
    };
    std::map<std::string, std::set<std::string>> waived;
    int names = 0;
    for (const std::string& scene : filesUnder(kSources / "Scenes", ".xml", kSources))
    {
        const std::string layout = withExtension(scene, ".ksb");
        const RecordedLoader loading = LoaderFor(layout);
        ASSERT_NE(loading.loader, nullptr) << layout;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((kSources / scene).c_str())) << scene;
        names += static_cast<int>(document.select_nodes("//*[@UserData]").size());
        const auto listed = ListedFor(notBoundHere, layout);
        for (const UnboundHandler& unbound : UnboundHandlers(document, loading.loader->HandlerNames()))
        {
            if (listed != notBoundHere.end() && listed->second.contains(unbound.handler))
                waived[listed->first].insert(unbound.handler);
            else
                ADD_FAILURE() << layout << ": node \"" << unbound.node << "\" names the handler \""
                              << unbound.handler << "\", which the loader of the layout does not bind";
        }
    }
    EXPECT_GT(names, 100);
    for (const auto& [pattern, listed] : notBoundHere)
        for (const std::string& name : listed)
            EXPECT_TRUE(waived[pattern].contains(name))
                << pattern << ": \"" << name
                << "\" is bound there now or no longer used: take it off the list";
}

// The layouts the game loads are all in the bundle, where the tests above load each: every layout path
// written in the sources, the store's cells (composed from its table of sections), and at least one
// layout for each pattern the installers record. The ones whose screens are not built yet are listed
// apart, so that a screen that lands only has to take its layouts off that list.
TEST_F(BundleLayouts, EveryLayoutTheGameLoadsIsInTheBundle)
{
    const std::set<std::string> notBuilt = {
        // The storyline with a choice: its start-up names them, nothing loads them.
        "Scenes/StorylineWithAChoice/ItemResult.ksb",
        "Scenes/StorylineWithAChoice/PanelWith2Btn.ksb",
        "Scenes/StorylineWithAChoice/PanelWith3Btn.ksb",
        "Scenes/StorylineWithAChoice/StorylineDialog.ksb",
    };
    std::set<std::string> loaded;
    // A path to a layout written in the game's, the framework's or the program's sources.
    const std::string opening = "\"Scenes/";
    for (const char* folder : {"game", "framework", "app"})
        for (const char* extension : {".h", ".cpp"})
            for (const std::string& file : filesUnder(kTree / folder, extension, kTree))
            {
                const std::string text = readFile(kTree / file);
                for (std::size_t at = text.find(opening); at != std::string::npos;
                     at = text.find(opening, at + 1))
                {
                    const std::size_t close = text.find('"', at + 1);
                    const std::string path = text.substr(at + 1, close - at - 1);
                    // A pattern of the layouts a loader loads names no layout of its own.
                    if (path.ends_with(".ksb") && path.find_first_of("<*") == std::string::npos)
                        loaded.insert(path);
                }
            }
    for (const StoreScene::StoreInappsContainer& section : StoreScene::MakeStoreContainer())
    {
        loaded.insert(section.layout);
        for (const auto& [id, layout] : section.entries)
            if (!layout.empty())
                loaded.insert(layout);
    }
    EXPECT_GT(loaded.size(), 100u);
    for (const std::string& layout : loaded)
    {
        const bool there = fs::is_regular_file(kBundle / layout);
        if (notBuilt.contains(layout))
        {
            EXPECT_FALSE(there) << layout << " is in the bundle now: take it off the list of those not built";
        }
        else
        {
            EXPECT_TRUE(there) << layout << " is not in the bundle";
        }
    }
    for (const std::string& layout : notBuilt)
        EXPECT_TRUE(loaded.contains(layout)) << layout;
    const std::vector<std::string> layouts = filesUnder(kBundle / "Scenes", ".ksb", kBundle);
    for (const std::string& pattern : RecordedPatterns())
        EXPECT_TRUE(std::any_of(layouts.begin(), layouts.end(),
                                [&](const std::string& layout)
                                { return ::fnmatch(pattern.c_str(), layout.c_str(), 0) == 0; }))
            << "no layout of the bundle is loaded by the loader recorded under \"" << pattern << "\"";
}

TEST_F(BundleCheck, EveryScrollViewOfTheLayoutsTakesTouchesSoAFingerScrollsIt)
{
    int scrollViews = 0;
    for (const std::string& scene : filesUnder(kSources / "Scenes", ".xml", kSources))
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((kSources / scene).c_str())) << scene;
        for (const pugi::xpath_node& found :
             document.select_nodes("//AbstractNodeData[@ctype='ScrollViewObjectData']"))
        {
            ++scrollViews;
            const pugi::xml_node scrollView = found.node();
            EXPECT_STREQ(scrollView.attribute("TouchEnable").as_string(), "True")
                << scene << ": " << scrollView.attribute("Name").as_string();
        }
    }
    EXPECT_GT(scrollViews, 0);
}

// What a source holds beside its declaration, its comments and the root element (which the XML reader
// passes over without a word).
std::string textOutsideTheRoot(const std::string& text)
{
    const std::size_t start = text.find("<GameFile");
    const std::size_t end = text.rfind("</GameFile>");
    if (start == std::string::npos || end == std::string::npos)
        return "no root element";
    std::string outside = text.substr(0, start) + text.substr(end + std::string_view("</GameFile>").size());
    for (const auto& [open, close] : {std::pair{"<?xml", "?>"}, std::pair{"<!--", "-->"}})
        for (std::size_t at; (at = outside.find(open)) != std::string::npos;)
        {
            const std::size_t closed = outside.find(close, at);
            if (closed == std::string::npos)
                break;
            outside.erase(at, closed + std::string_view(close).size() - at);
        }
    outside.erase(
        std::remove_if(outside.begin(), outside.end(), [](unsigned char c) { return std::isspace(c); }),
        outside.end());
    return outside;
}

// A node a timeline fades takes what it holds along: it and every node below it that holds others
// cascade their opacity, else the labels and buttons of a panel stand whole while the panel fades in.
// The sources are also whole XML: nothing but comments beside the one root element.
TEST_F(BundleCheck, EveryNodeATimelineFadesTakesWhatItHoldsAlong)
{
    int fading = 0;
    for (const std::string& scene : filesUnder(kSources / "Scenes", ".xml", kSources))
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((kSources / scene).c_str())) << scene;
        EXPECT_EQ(textOutsideTheRoot(readFile(kSources / scene)), "") << scene;

        std::set<std::string> faded;
        for (const pugi::xpath_node& timeline : document.select_nodes("//Timeline[@Property='Alpha']"))
            faded.insert(timeline.node().attribute("ActionTag").as_string());
        const auto expectAlong = [&](const auto& self, const pugi::xml_node& node, bool fades,
                                     const std::string& path) -> void
        {
            const std::string here = path + "/" + node.attribute("Name").as_string();
            const pugi::xml_attribute tag = node.attribute("ActionTag");
            fades = fades || (tag && faded.contains(tag.as_string()));
            const pugi::xml_node children = node.child("Children");
            if (fades && children.child("AbstractNodeData"))
            {
                ++fading;
                EXPECT_STREQ(node.attribute("CascadeOpacityEnabled").as_string(), "True")
                    << scene << ": " << here << " fades without what it holds";
            }
            for (const pugi::xml_node& child : children.children("AbstractNodeData"))
                self(self, child, fades, here);
        };
        for (const pugi::xpath_node& root : document.select_nodes("//Content/Content/ObjectData"))
            expectAlong(expectAlong, root.node(), false, "");
    }
    EXPECT_GT(fading, 0);
}

// A character is drawn from three sprites, "Body", "Clothes" and "Head"; the code sets the head and the
// clothes by the portrait, so the body, legs and shoes, is the layout's own picture.
TEST_F(BundleCheck, EveryCharacterOfTheLayoutsStandsOnItsLegs)
{
    int characters = 0;
    for (const std::string& scene : filesUnder(kSources / "Scenes", ".xml", kSources))
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((kSources / scene).c_str())) << scene;
        for (const pugi::xpath_node& found : document.select_nodes(
                 "//Children[AbstractNodeData[@Name='Head'] and AbstractNodeData[@Name='Clothes']]"
                 "/AbstractNodeData[@Name='Body' and @ctype='SpriteObjectData']"))
        {
            ++characters;
            EXPECT_STREQ(found.node().child("FileData").attribute("Path").as_string(), "CharacterBody.png")
                << scene << ": a character's body without its picture";
        }
    }
    EXPECT_GE(characters, 7);
}

// A figure of the life (years left, health, happiness) is drawn with one picture on every screen that
// shows it: the sprite beside its label, and no other figure's picture.
TEST_F(BundleCheck, EveryFigureOfTheLifeHasOnePictureOnEveryScreen)
{
    const std::map<std::string, std::string> wanted = {{"YearsLeftLabel", "YearsLeft.png"},
                                                       {"HealthProcent", "Health.png"},
                                                       {"HappinessProcent", "Happiness.png"}};
    std::map<std::string, int> shown;
    for (const std::string& scene : filesUnder(kSources / "Scenes", ".xml", kSources))
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((kSources / scene).c_str())) << scene;
        for (const auto& [handler, picture] : wanted)
            for (const pugi::xpath_node& label :
                 document.select_nodes(("//AbstractNodeData[@UserData='" + handler + "']").c_str()))
            {
                const pugi::xml_node siblings = label.node().parent();
                for (const pugi::xml_node& sprite : siblings.children("AbstractNodeData"))
                {
                    if (std::string_view(sprite.attribute("ctype").as_string()) != "SpriteObjectData")
                        continue;
                    ++shown[handler];
                    EXPECT_EQ(sprite.child("FileData").attribute("Path").as_string(), picture)
                        << scene << ": " << sprite.attribute("Name").as_string() << " beside " << handler;
                }
            }
    }
    // The main screen and the last chance show the years left; the last chance health and happiness.
    EXPECT_GE(shown["YearsLeftLabel"], 2);
    EXPECT_GE(shown["HealthProcent"], 1);
    EXPECT_GE(shown["HappinessProcent"], 1);
}

// The death alert's button plays a video for its months: it shows the video mark the other video buttons
// show.
TEST_F(BundleCheck, EveryDeathVideoButtonShowsTheVideoMark)
{
    int buttons = 0;
    for (const std::string& scene : filesUnder(kSources / "Scenes", ".xml", kSources))
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((kSources / scene).c_str())) << scene;
        for (const pugi::xpath_node& button :
             document.select_nodes("//AbstractNodeData[@UserData='DeathVideoButton']"))
        {
            ++buttons;
            EXPECT_TRUE(button.node().select_node(".//FileData[@Path='VideoIcon.png']"))
                << scene << ": " << button.node().attribute("Name").as_string() << " plays a video unmarked";
        }
    }
    EXPECT_GE(buttons, 2);
}

// The store hides the activity indicator two seconds after a purchase, while the dialog the purchase opens
// is already up: the indicator's loader stands below each such dialog's panel, centred on the screen.
TEST_F(BundleCheck, TheActivityIndicatorsLoaderStandsBelowTheDialogsAPurchaseOpens)
{
    constexpr float kScreenHeight = 1792.0f;
    pugi::xml_document indicator;
    ASSERT_TRUE(indicator.load_file((kSources / "Scenes/GUI/LoadIndicatorLayer.xml").c_str()));
    const pugi::xml_node loader = indicator.select_node("//AbstractNodeData[@Name='Loader']").node();
    ASSERT_TRUE(loader);
    const float loaderTop = loader.child("PrePosition").attribute("Y").as_float() * kScreenHeight +
                            loader.child("Size").attribute("Y").as_float() * 0.5f;
    for (const char* dialog :
         {"Scenes/GarageDialog/AnimatedDialogPanel.xml", "Scenes/GarageDialog/DialogPanel.xml",
          "Scenes/OfferDialog/Dialog.xml", "Scenes/MessageScene/AlertDialog.xml",
          "Scenes/MessageScene/ConfirmDialog.xml", "Scenes/WinGame/Dialog.xml"})
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((kSources / dialog).c_str())) << dialog;
        const pugi::xml_node panel = document.select_node("//*[FileData[@Path='Dialog.png']]").node();
        ASSERT_TRUE(panel) << dialog;
        const float bottom = (kScreenHeight - panel.child("Size").attribute("Y").as_float()) * 0.5f;
        EXPECT_LT(loaderTop, bottom) << dialog << ": the loader draws over the panel";
    }
}

// "Dialog.png" has a band of 64 points over its top ("header" in Art/Kit.json): a dialog's heading, the
// topmost of its labels named for a title, is written on it, not across its lower edge.
TEST_F(BundleCheck, EveryDialogsHeadingSitsOnItsHeaderBand)
{
    constexpr float kBand = 64.0f;
    int headings = 0;
    for (const std::string& scene : filesUnder(kSources / "Scenes", ".xml", kSources))
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((kSources / scene).c_str())) << scene;
        for (const pugi::xpath_node& dialog : document.select_nodes("//*[FileData[@Path='Dialog.png']]"))
        {
            const float height = dialog.node().child("Size").attribute("Y").as_float();
            pugi::xml_node heading;
            for (const pugi::xpath_node& title : dialog.node().select_nodes(
                     "Children/AbstractNodeData[@ctype='TextObjectData'][contains(@Name, 'Title')]"))
                if (!heading || title.node().child("Position").attribute("Y").as_float() >
                                    heading.child("Position").attribute("Y").as_float())
                    heading = title.node();
            if (!heading)
                continue;
            ++headings;
            const float fromTop = height - heading.child("Position").attribute("Y").as_float();
            const float size = heading.attribute("FontSize").as_float();
            EXPECT_TRUE(fromTop >= size * 0.5f && fromTop + size * 0.5f <= kBand)
                << scene << ": " << heading.attribute("Name").as_string() << " of " << size
                << " points, its middle " << fromTop << " below the top";
        }
    }
    EXPECT_GE(headings, 5);
}

void BundleLayouts::ExpectEveryMarkerOnItsLayout(const std::vector<WantedMarker>& table)
{
    for (const WantedMarker& wanted : table)
    {
        SCOPED_TRACE(std::string(wanted.layout) + " " + std::string(wanted.markers.back()));
        const RecordedLoader loading = LoaderFor(wanted.layout);
        ASSERT_NE(loading.loader, nullptr);
        const kiln::RefPtr<kiln::Node> root(loading.loader->Load(wanted.layout));
        ASSERT_NE(root, nullptr);
        kiln::Node* found = Velmora::Kiln::FindMarkedNode(root.get(), wanted.markers);
        ASSERT_NE(found, nullptr) << "no node carries the markers";
        if (wanted.control)
        {
            EXPECT_NE(dynamic_cast<kiln::ui::Widget*>(found), nullptr) << "a control the tutorial waits on";
        }
    }
}

TEST_F(BundleLayouts, EveryMarkerTheMainTutorialLooksUpIsOnItsScreen)
{
    const std::vector<WantedMarker> table = {
        {"Scenes/MainScene/Layer.ksb", {"Tutorial", "Control", "Accommodation"}, true},
        {"Scenes/MainScene/Layer.ksb", {"Tutorial", "Control", "Food"}, true},
        {"Scenes/MainScene/Layer.ksb", {"Tutorial", "Control", "Clothes"}, true},
        {"Scenes/MainScene/Layer.ksb", {"Tutorial", "Control", "Job1"}, true},
        {"Scenes/MainScene/Layer.ksb", {"Tutorial", "Highlight", "Job1"}, false},
        {"Scenes/MainScene/Layer.ksb", {"Tutorial", "Highlight", "Education"}, true},
        {"Scenes/MainScene/Layer.ksb", {"Tutorial", "Control", "Happiness"}, true},
        {"Scenes/MainScene/Layer.ksb", {"Tutorial", "Highlight", "Happiness"}, false},
        {"Scenes/MainScene/Layer.ksb", {"Tutorial", "Control", "Waiting"}, true},
        {"Scenes/MainScene/Layer.ksb", {"Tutorial", "Highlight", "Waiting"}, false},
        {"Scenes/MainScene/Layer.ksb", {"Tutorial", "Control", "Store"}, true},
        // The items screens: the back button, every cell's activate button, the item dialog.
        {"Scenes/ItemsScene/Layer.ksb", {"Tutorial", "BackButton"}, true},
        {"Scenes/ItemsScene/PropertyItems/Item.ksb", {"Tutorial", "ActivateButton"}, true},
        {"Scenes/ItemsScene/PropertyItems/TallItem.ksb", {"Tutorial", "ActivateButton"}, true},
        {"Scenes/ItemsScene/PropertyItems/EducationItem.ksb", {"Tutorial", "ActivateButton"}, true},
        {"Scenes/ItemsScene/Job/JobItem.ksb", {"Tutorial", "ActivateButton"}, true},
        {"Scenes/ItemsScene/WelfareItem/Item.ksb", {"Tutorial", "ActivateButton"}, true},
        {"Scenes/ItemsScene/Dialog/Panel.ksb", {"Tutorial", "AcceptButton"}, true},
        {"Scenes/ItemsScene/Dialog/Panel.ksb", {"Tutorial", "CancelButton"}, true},
        {"Scenes/ItemsScene/Dialog/Panel.ksb", {"Tutorial", "Highlight", "Req"}, false},
        // The mini-games: the waiting screen's entries, the slot machine, the money clicker.
        {"Scenes/WaitingScene/Layer.ksb", {"Tutorial", "Control", "Slots"}, true},
        {"Scenes/WaitingScene/Layer.ksb", {"Tutorial", "Highlight", "Slots"}, false},
        {"Scenes/WaitingScene/Layer.ksb", {"Tutorial", "Control", "Rurirode"}, true},
        {"Scenes/WaitingScene/Layer.ksb", {"Tutorial", "BackButton"}, true},
        {"Scenes/Slots/Layer2.ksb", {"Tutorial", "Panel", "SlotAds"}, false},
        {"Scenes/Slots/Layer2.ksb", {"Tutorial", "ActivateWining"}, true},
        {"Scenes/Slots/Layer2.ksb", {"Tutorial", "MaxBet"}, true},
        {"Scenes/Slots/Layer2.ksb", {"Tutorial", "SpinButton"}, true},
        {"Scenes/Slots/Layer2.ksb", {"Tutorial", "BackButton"}, true},
        {"Scenes/RurirodeScene/Layer.ksb", {"Tutorial", "Control", "BabloButton"}, false},
        {"Scenes/RurirodeScene/Layer.ksb", {"Tutorial", "Highlight", "Bablo"}, true},
        {"Scenes/RurirodeScene/Layer.ksb", {"Tutorial", "BackButton"}, true},
        // The daily bonus dialog and the store.
        {"Scenes/DailyBonusScene/Layer.ksb", {"Tutorial", "Item", "DailyMoney"}, false},
        {"Scenes/DailyBonusScene/Layer.ksb", {"Tutorial", "DailyButton"}, true},
        {"Scenes/StoreScene3/Layer.ksb", {"Tutorial", "BackButton"}, true},
    };
    ExpectEveryMarkerOnItsLayout(table);
}

TEST_F(BundleLayouts, EveryMarkerTheTriggeredTutorialsLookUpIsOnItsScreen)
{
    const std::vector<WantedMarker> table = {
        // The business list: its back button and the buttons of every row, which the row inserter makes
        // the tutorial's controls.
        {"Scenes/BusinessScene/Layer.ksb", {"Tutorial", "BackButton"}, true},
        {"Scenes/BusinessScene/Item/Item.ksb", {"Item", "ButtonBuy"}, true},
        {"Scenes/BusinessScene/Item/Item.ksb", {"Item", "ButtonConsume"}, true},
        {"Scenes/BusinessScene/Item/Item.ksb", {"Item", "ButtonManager"}, true},
        {"Scenes/BusinessScene/Item/Item.ksb", {"Item", "BusinessUpgrade"}, true},
        // The manager and upgrade dialogs the tutorial leads into.
        {"Scenes/BusinessScene/Dialog/Dialog.ksb", {"Tutorial", "BackButton"}, true},
        {"Scenes/BusinessScene/Dialog/DialogUpgrade.ksb", {"Tutorial", "ButtonAds"}, true},
        {"Scenes/BusinessScene/Dialog/DialogUpgrade.ksb", {"Tutorial", "BackButton"}, true},
        // The transport row's sell button, inside the row's state part.
        {"Scenes/ItemsScene/PropertyItems/TransportItem.ksb", {"Item", "SellBtn"}, true},
        // The garage: its back button, the car row's lit panel and its two controls.
        {"Scenes/GarageDialog/Layer.ksb", {"Tutorial", "BackButton"}, true},
        {"Scenes/GarageDialog/ItemNew/ItemNew.ksb", {"Item", "Highlight"}, false},
        {"Scenes/GarageDialog/ItemNew/ItemNew.ksb", {"Item", "Right"}, true},
        {"Scenes/GarageDialog/ItemNew/ItemNew.ksb", {"Item", "Update"}, true},
    };
    ExpectEveryMarkerOnItsLayout(table);

    // The lists the tutorials scroll to a row: the node "List" is the game's list and has found its
    // scroll view "Scroll".
    for (const char* layout : {"Scenes/BusinessScene/Layer.ksb", "Scenes/GarageDialog/Layer.ksb",
                               "Scenes/ItemsScene/PropertyItems/List.ksb"})
    {
        SCOPED_TRACE(layout);
        const RecordedLoader loading = LoaderFor(layout);
        ASSERT_NE(loading.loader, nullptr);
        const kiln::RefPtr<kiln::Node> root(loading.loader->Load(layout));
        ASSERT_NE(root, nullptr);
        const auto* list = dynamic_cast<Velmora::Kiln::List*>(QethGames::Kiln::FindNode(root.get(), "List"));
        ASSERT_NE(list, nullptr) << "no list named \"List\"";
        ASSERT_NE(list->GetScrollView(), nullptr) << "the list has no \"Scroll\"";
        EXPECT_EQ(list->GetScrollView()->getName(), "Scroll");
    }
}

TEST_F(BundleCheck, EveryFrameALayoutNamesIsInASheetItLoadsAndEveryFileItNamesIsThere)
{
    // Layers of plain containers and shades name no file; the scenes together name many.
    int named = 0;
    for (const std::string& scene : filesUnder(kSources / "Scenes", ".xml", kSources))
    {
        SCOPED_TRACE(scene);
        const std::string layout = withExtension(scene, ".ksb");
        const std::string bytes = readFile(kBundle / layout);
        const kilnstudio::schema::LayoutRoot* root = kilnstudio::schema::GetLayoutRoot(bytes.data());
        std::set<std::string> loaded;
        if (root->textures() != nullptr)
            for (const flatbuffers::String* sheet : *root->textures())
                loaded.insert(sheet->str());

        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((kSources / scene).c_str()));
        for (const pugi::xpath_node& found : document.select_nodes("//*[@Path]"))
        {
            const pugi::xml_node element = found.node();
            const std::string path = element.attribute("Path").value();
            const std::string type = element.attribute("Type").value();
            const std::string sheet = element.attribute("Plist").value();
            if (path.empty())
                continue;
            ++named;
            if (type == "Normal" || type == "Default")
            {
                EXPECT_TRUE(kiln::FileUtils::getInstance()->isFileExist(path)) << path;
                continue;
            }
            if (std::string(element.name()) == "FileData" && element.parent().attribute("ctype") &&
                std::string(element.parent().attribute("ctype").value()) == "ProjectNodeObjectData")
            {
                EXPECT_TRUE(fs::exists(kBundle / withExtension(path, ".ksb"))) << path;
                continue;
            }
            EXPECT_TRUE(loaded.contains(sheet)) << path << ": the layout does not load " << sheet;
            for (const char* density : kDensities)
                EXPECT_TRUE(framesOf(kBundle / density / sheet).contains(path))
                    << path << " is not in " << density << "/" << sheet;
        }
    }
    EXPECT_GT(named, 0);
}

TEST_F(BundleCheck, EverySheetDecodesAndHoldsItsFramesAtBothDensities)
{
    const std::vector<std::string> sheets = filesUnder(kBundle / "2x", ".plist", kBundle / "2x");
    EXPECT_EQ(sheets, filesUnder(kBundle / "3x", ".plist", kBundle / "3x"));
    EXPECT_GE(sheets.size(), 22u); // the two GUI sheets and the 20 icon sheets
    for (const std::string& sheet : sheets)
    {
        SCOPED_TRACE(sheet);
        std::map<std::string, std::pair<int, int>> sizes[2];
        for (int d = 0; d < 2; ++d)
        {
            const fs::path folder = kBundle / kDensities[d];
            const kiln::ValueMap plist = propertyList(folder / sheet);
            ASSERT_TRUE(plist.contains("metadata"));
            const kiln::ValueMap& metadata = plist.at("metadata").asValueMap();
            EXPECT_EQ(metadata.at("format").asInt(), 2);
            kiln::Image image;
            // The texture is named from the description's own folder, as the frame cache reads it.
            ASSERT_TRUE(image.initWithImageFile(
                ((folder / sheet).parent_path() / metadata.at("textureFileName").asString()).string()));
            int width = 0, height = 0;
            ASSERT_EQ(std::sscanf(metadata.at("size").asString().c_str(), "{%d,%d}", &width, &height), 2);
            EXPECT_EQ(image.getWidth(), width);
            EXPECT_EQ(image.getHeight(), height);
            for (const auto& [name, value] : plist.at("frames").asValueMap())
            {
                int x = 0, y = 0, w = 0, h = 0;
                ASSERT_EQ(std::sscanf(value.asValueMap().at("frame").asString().c_str(), "{{%d,%d},{%d,%d}}",
                                      &x, &y, &w, &h),
                          4);
                EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width && y + h <= height) << name;
            }
            sizes[d] = framesOf(folder / sheet);
            EXPECT_FALSE(sizes[d].empty());
        }
        // The same frames, 1.5 times the pixels at 3x.
        ASSERT_EQ(sizes[0].size(), sizes[1].size());
        for (const auto& [name, size] : sizes[0])
        {
            ASSERT_TRUE(sizes[1].contains(name)) << name;
            EXPECT_NEAR(sizes[1][name].first, size.first * 1.5, 1.0) << name;
            EXPECT_NEAR(sizes[1][name].second, size.second * 1.5, 1.0) << name;
        }
    }
}

TEST_F(BundleCheck, TheIconSheetsHoldAFrameForEveryIdentifierOfTheContentTables)
{
    // The sheets of the 20 kinds, and how each kind names a frame: a folder, a prefix, a suffix.
    struct Kind
    {
        const char* sheet;
        const char* folder;
        const char* prefix;
        const char* suffix;
    };
    const Kind kinds[20] = {
        {"MaritalIcons.plist", "Marital/", "", ".png"},
        {"TransportIcons.plist", "Transport/", "", ".png"},
        {"FoodIcons.plist", "Food/", "", ".png"},
        {"AccommodationIcons.plist", "Accommodation/", "", ".png"},
        {"ClothesIcons.plist", "Clothes/", "", "Icon.png"},
        {"EducationIcons.plist", "", "", ".png"},
        {"HeroTower.plist", "", "", ".png"},
        {"Job1Icons.plist", "", "", ".png"},
        {"Job2Icons.plist", "", "", ".png"},
        {"Job3Icons.plist", "", "", ".png"},
        {"Job4Icons.plist", "", "", ".png"},
        {"Job5Icons.plist", "", "", ".png"},
        {"Job6Icons.plist", "", "", ".png"},
        {"Job7Icons.plist", "", "", ".png"},
        {"HealthIcons.plist", "", "", ".png"},
        {"HappinessIcons.plist", "", "", ".png"},
        {"InvestIcons.plist", "", "Store", ".png"},
        {"CollectionIcons.plist", "", "", ".png"},
        {"CharactersCollection.plist", "", "", ".png"},
        {"StoreIcons.plist", "", "Store", ".png"},
    };
    const std::vector<std::pair<std::string, int>> ids = ContentIdentifiers();
    EXPECT_GT(ids.size(), 300u);
    std::set<int> kindsSeen;
    for (int d = 0; d < 2; ++d)
    {
        std::map<int, std::map<std::string, std::pair<int, int>>> sheets;
        // A kind with a folder is described there too, for the message screen: the same texture, its
        // frames named without the folder.
        std::map<int, std::map<std::string, std::pair<int, int>>> inFolder;
        for (int k = 0; k < 20; ++k)
        {
            sheets[k] = framesOf(kBundle / kDensities[d] / kinds[k].sheet);
            if (*kinds[k].folder == '\0')
                continue;
            const fs::path described = kBundle / kDensities[d] / kinds[k].folder / kinds[k].sheet;
            inFolder[k] = framesOf(described);
            const kiln::ValueMap metadata = propertyList(described).at("metadata").asValueMap();
            const std::string texture = std::string("../") + kinds[k].sheet;
            EXPECT_EQ(metadata.at("textureFileName").asString(),
                      texture.substr(0, texture.rfind('.')) + ".png");
        }
        const int side = d == 0 ? 128 : 192;
        for (const auto& [id, kind] : ids)
        {
            const Kind& k = kinds[kind];
            const std::string frame = std::string(k.folder) + k.prefix + id + k.suffix;
            const auto found = sheets[kind].find(frame);
            ASSERT_NE(found, sheets[kind].end()) << frame << " is not in " << kDensities[d] << "/" << k.sheet;
            EXPECT_EQ(found->second, std::make_pair(side, side)) << frame;
            if (*k.folder != '\0')
            {
                EXPECT_TRUE(inFolder[kind].contains(std::string(k.prefix) + id + k.suffix))
                    << id << " is not in " << kDensities[d] << "/" << k.folder << k.sheet;
            }
            kindsSeen.insert(kind);
        }
    }
    EXPECT_EQ(kindsSeen.size(), 20u); // every sheet holds something
    // Spot checks of the naming rules.
    EXPECT_TRUE(framesOf(kBundle / "2x/StoreIcons.plist").contains("StoreCoins3.png"));
    EXPECT_TRUE(framesOf(kBundle / "2x/Job3Icons.plist").contains("Job3.1.png"));
    EXPECT_TRUE(framesOf(kBundle / "2x/ClothesIcons.plist").contains("Clothes/Clothes1Icon.png"));
}

TEST_F(BundleCheck, EveryFontOfTheLanguageTableOpensWithTheLettersOfItsLanguage)
{
    // A few letters of each language that its face must draw.
    const std::map<std::string, std::u32string> letters = {
        // Latin
        {"en", U"Aazé"},
        {"de", U"äöüß"},
        {"es", U"ñ¿¡"},
        {"pt", U"ãç"},
        {"fr", U"çœ"},
        {"it", U"èò"},
        {"tr", U"ğış"},
        {"nl", U"ĳë"},
        {"in", U"Aa"},
        {"ms", U"Aa"},
        {"no", U"æøå"},
        {"fi", U"äö"},
        {"sv", U"åäö"},
        {"vi", U"ệơư"},
        {"da", U"æøå"},
        // Cyrillic
        {"ru", U"Жяё"},
        // Japanese, Korean, Chinese
        {"ja", U"あア漢"},
        {"ko", U"한글"},
        {"zh", U"中文"},
        // Devanagari, Thai
        {"hi", U"हिन्दी"},
        {"th", U"ภาษาไทย"},
    };
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(LanguageFonts.size(), 21u);
    for (const auto& [language, fonts] : LanguageFonts)
        for (const std::string& file : {fonts.Regular, fonts.Bold})
        {
            SCOPED_TRACE(language + ": " + file);
            FT_Face face = nullptr;
            ASSERT_EQ(FT_New_Face(library, (kBundle / file).c_str(), 0, &face), 0);
            ASSERT_TRUE(letters.contains(language));
            for (const char32_t letter : letters.at(language))
                EXPECT_NE(FT_Get_Char_Index(face, letter), 0u) << static_cast<std::uint32_t>(letter);
            FT_Done_Face(face);
        }
    // Bold faces are bold where the language has two.
    FT_Face bold = nullptr;
    ASSERT_EQ(FT_New_Face(library, (kBundle / LanguageFonts.at("en").Bold).c_str(), 0, &bold), 0);
    EXPECT_TRUE(bold->style_flags & FT_STYLE_FLAG_BOLD);
    FT_Done_Face(bold);
    FT_Done_FreeType(library);
}

TEST_F(BundleCheck, EverySoundDecodesAndEveryMusicLoopHasExactlyItsLength)
{
    ASSERT_TRUE(kiln::AudioDecoderManager::init());
    rapidjson::Document table;
    table.Parse(readFile(kSources / "Sounds/Sounds.json").c_str());
    ASSERT_TRUE(table.IsObject());
    std::set<std::string> listed;
    for (const rapidjson::Value& row : table["sounds"].GetArray())
    {
        const std::string name = row["name"].GetString();
        listed.insert(name);
        SCOPED_TRACE(name);
        const std::string path = (kBundle / name).string();
        std::unique_ptr<kiln::AudioDecoder> decoder = kiln::AudioDecoderManager::createDecoder(path);
        ASSERT_NE(decoder, nullptr);
        ASSERT_TRUE(decoder->open(path));
        EXPECT_EQ(decoder->getSampleRate(), 44100u);
        const std::uint64_t frames = decoder->getTotalFrames();
        ASSERT_GT(frames, 0u);
        std::vector<char> pcm(static_cast<std::size_t>(decoder->framesToBytes(frames)));
        EXPECT_EQ(decoder->readFixedFrames(frames, pcm.data()), frames);
        if (row.HasMember("music"))
        {
            // The decoder gives the loop's own frames: no encoder padding, so it loops without a gap.
            const rapidjson::Value& music = row["music"];
            const double seconds = 4 * 60.0 / music["tempo"].GetDouble() * music["bars"].GetInt();
            EXPECT_EQ(frames, static_cast<std::uint64_t>(std::llround(seconds * 44100)));
        }
        else
            EXPECT_LE(frames, static_cast<std::uint64_t>(std::ceil(row["seconds"].GetDouble() * 44100)) + 1);
        decoder->close();
    }
    // The names the game plays are there.
    for (const char* name :
         {"Sounds/Click.wav", "Sounds/ScreenChange.wav", "Sounds/Item.wav", "Sounds/Reward.wav",
          "Sounds/Welfare.wav", "Sounds/EducationEvent.wav", "Sounds/Music1.mp3", "Sounds/Music2.mp3",
          "Sounds/Music3.mp3", "Sounds/GameOver.mp3"})
        EXPECT_TRUE(listed.contains(name)) << name;
}

TEST_F(BundleCheck, TheConfigurationNamesEveryProductAndTheTowerTableReads)
{
    const kiln::ValueMap info = propertyList(kBundle / "Info.plist");
    ASSERT_FALSE(info.empty());
    const auto text = [&](const std::string& key)
    {
        EXPECT_TRUE(info.contains(key)) << key;
        return info.contains(key) ? info.at(key).asString() : std::string();
    };
    for (const char* key : {"CFBundleName", "CFBundleShortVersionString", "CFBundleVersion"})
        EXPECT_FALSE(text(key).empty()) << key;
    EXPECT_EQ(text("RemoteTimerURL"), "local:clock");
    for (const char* key :
         {"RemoteServerMailURL", "CountryCheckURL", "FBAdsInfoURL", "AppsFlyerDevKey", "AppleAppId",
          "AmplitudeApiKey", "AppLovinSdkKey", "AppLovinBannerIdentifier", "AppLovinInterstitialIdentifier",
          "AppLovinRewardedVideoIdentifier", "CrosPromoAppId", "CrosPromoCompaign"})
        EXPECT_EQ(text(key), "") << key;
    for (const char* key : {"PrivacyPolicyUrl", "TermsOfUseUrl", "AppRateUrl"})
        EXPECT_TRUE(text(key).starts_with("https://")) << key;
    EXPECT_TRUE(text("SupportUrl").starts_with("mailto:"));

    // Every product the store sells has an identifier, a type and a price; nothing else is listed.
    const Settings::Store store(Settings::kBuiltIn);
    std::set<std::string> products;
    const auto addAll = [&](const auto& list)
    {
        for (const auto& item : list)
            products.insert(std::string(item.Id));
    };
    addAll(store.Coins);
    addAll(store.IncomeBoosts);
    addAll(store.WelfareBoosts);
    addAll(store.PremiumInvestition9);
    addAll(store.PremiumInvestition8);
    addAll(store.GetSubscriptions());
    products.insert(std::string(store.Immortal.Id));
    addAll(store.Kits);
    addAll(store.Offers);
    addAll(store.Collections);
    addAll(store.Characters);
    addAll(store.Rejuvenation);
    // The premium investments are sold for real money in the store's investment section.
    for (const Settings::InvestitionItem& item : Settings::Balance(Settings::kBuiltIn).Investitions)
        if (item.IsPremium)
            products.insert(std::string(item.Id));
    const kiln::ValueMap& identifiers = info.at("InAppPurchases").asValueMap();
    const kiln::ValueMap& prices = info.at("InAppPurchasesPricesInUSD").asValueMap();
    const kiln::ValueMap& types = info.at("InAppPurchasesTypes").asValueMap();
    std::set<std::string> names, ids;
    for (const auto& [name, id] : identifiers)
    {
        names.insert(name);
        EXPECT_TRUE(ids.insert(id.asString()).second) << name << ": identifier used twice";
        EXPECT_TRUE(prices.contains(id.asString()) && prices.at(id.asString()).asDouble() > 0) << name;
        EXPECT_TRUE(types.contains(id.asString())) << name;
        if (types.contains(id.asString()))
        {
            EXPECT_TRUE(types.at(id.asString()).asString() == "Consumable" ||
                        types.at(id.asString()).asString() == "NonConsumable")
                << name;
        }
    }
    EXPECT_EQ(names, products);
    EXPECT_EQ(prices.size(), ids.size());
    EXPECT_EQ(types.size(), ids.size());

    const Settings::TowerSettings towers = Settings::TowerSettings::Load(Settings::TowerSettings::kFileName);
    ASSERT_EQ(towers.size(), 62u);
    for (const Settings::TowerSettings::Tower& tower : towers)
    {
        ASSERT_EQ(tower.Levels.size(), 6u) << tower.Id;
        for (const Settings::TowerSettings::Level& level : tower.Levels)
            EXPECT_FALSE(level.Amounts.empty()) << tower.Id;
    }
}

// ---- Texts ----------------------------------------------------------------------------------------------

// What a lookup expects under its key.
enum class Shape
{
    Text,
    List,
    Table,
    // A text under the whole key, never a table's entry: what a layout's "Localize" label reads.
    Label,
};

struct Lookup
{
    std::string key;
    Shape shape;
    std::string where;
};

bool identifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The identifier at `at` (advanced past it).
std::string identifierAt(const std::string& text, std::size_t& at)
{
    const std::size_t start = at;
    while (at < text.size() && identifierChar(text[at]))
        ++at;
    return text.substr(start, at - start);
}

void skipSpace(const std::string& text, std::size_t& at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
}

// The quoted literal at `at` (advanced past it); empty when there is none.
std::string literalAt(const std::string& text, std::size_t& at)
{
    if (at >= text.size() || text[at] != '"')
        return {};
    const std::size_t close = text.find('"', at + 1);
    if (close == std::string::npos)
        return {};
    const std::string literal = text.substr(at + 1, close - at - 1);
    at = close + 1;
    return literal;
}

// The text lookups with constant keys in the game's and the framework's sources: a key named in the call
// or through a key constant of the `Dictionary` namespace.
std::vector<Lookup> CodeLookups()
{
    std::vector<std::pair<std::string, std::string>> sources;
    for (const char* folder : {"game", "framework"})
        for (const char* extension : {".h", ".cpp"})
            for (const std::string& file : filesUnder(kTree / folder, extension, kTree))
                sources.emplace_back(file, readFile(kTree / file));

    // constexpr std::string_view NameKey = "Name";
    std::map<std::string, std::string> constants;
    const std::string declaration = "constexpr std::string_view ";
    for (const auto& [file, text] : sources)
        for (std::size_t at = text.find(declaration); at != std::string::npos;
             at = text.find(declaration, at))
        {
            at += declaration.size();
            const std::string name = identifierAt(text, at);
            skipSpace(text, at);
            if (!name.ends_with("Key") || text.compare(at, 1, "=") != 0)
                continue;
            ++at;
            skipSpace(text, at);
            if (const std::string value = literalAt(text, at); !value.empty())
                constants[name] = value;
        }

    struct Call
    {
        std::string name;
        Shape shape;
    };
    const std::vector<Call> calls = {{"TextOrKey", Shape::Text},  {"Find", Shape::Text},
                                     {"Pattern", Shape::Text},    {"GetStringArray", Shape::List},
                                     {"GetStrings", Shape::List}, {"CreatePluralNoun", Shape::List},
                                     {"GetMap", Shape::Table}};
    std::vector<Lookup> lookups;
    for (const auto& [file, text] : sources)
    {
        if (file.starts_with("game/Text/Localization") || file.starts_with("game/Text/TextLookup"))
            continue; // the lookups themselves
        for (const Call& call : calls)
        {
            const std::string opening = call.name + "(";
            for (std::size_t at = text.find(opening); at != std::string::npos;
                 at = text.find(opening, at + 1))
            {
                if (at > 0 && identifierChar(text[at - 1]))
                    continue;
                // Find is the localization's only through a member access.
                if (call.name == "Find" && (at == 0 || (text[at - 1] != '.' && text[at - 1] != '>')))
                    continue;
                std::size_t arg = at + opening.size();
                skipSpace(text, arg);
                if (call.name == "TextOrKey")
                {
                    (void)identifierAt(text, arg);
                    skipSpace(text, arg);
                    if (text.compare(arg, 1, ",") != 0)
                        continue;
                    ++arg;
                    skipSpace(text, arg);
                }
                std::string key = literalAt(text, arg);
                std::size_t after = arg;
                skipSpace(text, after);
                if (!key.empty() && text.compare(after, 1, "+") == 0)
                    continue; // a key built at run time, checked with the tables' entries
                if (key.empty() && text.compare(arg, 12, "Dictionary::") == 0)
                {
                    arg += 12;
                    const std::string name = identifierAt(text, arg);
                    EXPECT_TRUE(constants.contains(name)) << name << " in " << file;
                    key = constants[name];
                }
                if (!key.empty())
                    lookups.push_back({key, call.shape, file});
            }
        }
    }
    return lookups;
}

// The keys the layouts look up through their localization handlers: "Localize(Key)",
// "LocalizeList(Key,index)" and "LocalizeGlossary(Key,entry)" in a node's custom property text.
std::vector<Lookup> LayoutLookups()
{
    std::vector<Lookup> lookups;
    for (const std::string& scene : filesUnder(kSources / "Scenes", ".xml", kSources))
    {
        pugi::xml_document document;
        EXPECT_TRUE(document.load_file((kSources / scene).c_str()));
        for (const pugi::xpath_node& found : document.select_nodes("//*[@UserData]"))
        {
            const std::string data = found.node().attribute("UserData").value();
            for (std::size_t at = data.find("Localize"); at != std::string::npos;
                 at = data.find("Localize", at + 1))
            {
                std::size_t cursor = at;
                const std::string handler = identifierAt(data, cursor);
                const std::size_t close = data.find(')', cursor);
                if (cursor >= data.size() || data[cursor] != '(' || close == std::string::npos)
                    continue;
                const std::string argument = data.substr(cursor + 1, close - cursor - 1);
                const std::string key = argument.substr(0, argument.find(','));
                if (handler == "Localize")
                    lookups.push_back({key, Shape::Label, scene});
                else if (handler == "LocalizeList")
                    lookups.push_back({key, Shape::List, scene});
                else if (handler == "LocalizeGlossary")
                    lookups.push_back(
                        {key + "." + argument.substr(argument.find(',') + 1), Shape::Text, scene});
            }
        }
    }
    return lookups;
}

class TextKeys : public BundleCheck
{
protected:
    void SetUp() override
    {
        BundleCheck::SetUp();
        // The English files as the text context merges them: in order, the first definition of a key wins.
        for (const std::string& file : GetLocalizationFiles("en"))
        {
            SCOPED_TRACE(file);
            std::string text = readFile(kBundle / file);
            EXPECT_EQ(text.find("//"), std::string::npos) << "a text with two slashes is cut as a comment";
            Text::StripJsonLineComments(text);
            rapidjson::Document document;
            document.Parse(text.c_str());
            ASSERT_TRUE(document.IsObject()) << "does not parse";
            Text::Localization alone;
            alone.LoadText(text);
            EXPECT_GT(alone.GetMemberCount(), 0u);
            for (auto& member : document.GetObject())
                if (!english.HasMember(member.name))
                    english.AddMember(rapidjson::Value(member.name, english.GetAllocator()),
                                      rapidjson::Value(member.value, english.GetAllocator()),
                                      english.GetAllocator());
        }
    }
    // Whether English holds the key ("Table.entry" for a table's entry) in the shape.
    bool holds(const std::string& key, Shape shape) const
    {
        const rapidjson::Value* value = nullptr;
        const std::size_t dot = key.find('.');
        if (english.HasMember(key.c_str()))
            value = &english[key.c_str()];
        else if (shape != Shape::Label && dot != std::string::npos &&
                 english.HasMember(key.substr(0, dot).c_str()) &&
                 english[key.substr(0, dot).c_str()].IsObject() &&
                 english[key.substr(0, dot).c_str()].HasMember(key.substr(dot + 1).c_str()))
            value = &english[key.substr(0, dot).c_str()][key.substr(dot + 1).c_str()];
        if (value == nullptr)
            return false;
        switch (shape)
        {
        case Shape::Text:
        case Shape::Label:
            return value->IsString() && value->GetStringLength() > 0;
        case Shape::List:
            return value->IsArray() && !value->Empty();
        case Shape::Table:
            return value->IsObject();
        }
        return false;
    }
    rapidjson::Document english{rapidjson::kObjectType};
};

TEST_F(TextKeys, EnglishHasEveryKeyTheCodeAndTheLayoutsLookUp)
{
    const std::vector<Lookup> code = CodeLookups();
    EXPECT_GT(code.size(), 20u);
    for (const std::vector<Lookup>& lookups : {code, LayoutLookups()})
        for (const Lookup& lookup : lookups)
            EXPECT_TRUE(holds(lookup.key, lookup.shape)) << lookup.key << ", looked up in " << lookup.where;
}

TEST_F(TextKeys, EnglishHasTheEntriesTheKeysBuildFromTheTables)
{
    // Every identifier's title.
    for (const auto& [id, kind] : ContentIdentifiers())
        EXPECT_TRUE(holds("ItemsTitles." + id, Shape::Text)) << id;
    // The item-loss text of every category, the list forms of the five inventory categories.
    for (int c = 0; c < kItemCategoryCount; ++c)
        EXPECT_TRUE(
            holds(std::string("ItemLostAlert.") + ToString(static_cast<ItemCategory>(c)), Shape::Text))
            << c;
    for (int c = 0; c < 5; ++c)
        EXPECT_TRUE(
            holds(std::string("ItemsListCompose.") + ToString(static_cast<ItemCategory>(c)), Shape::Text));
    EXPECT_TRUE(holds("ItemsListCompose.Delimiter", Shape::Text));
    EXPECT_TRUE(holds("ItemsListCompose.Conjunction", Shape::Text));
    // Every wish, and the education text of every mini-game.
    for (const auto& wish : Settings::Wishes::BuiltInPropertyWishes())
        EXPECT_TRUE(holds("Wishes." + std::string(wish.Id), Shape::Text)) << wish.Id;
    for (const auto& wish : Settings::Wishes::BuiltInEducationWishes())
        EXPECT_TRUE(holds("Wishes." + std::string(wish.Id), Shape::Text)) << wish.Id;
    for (int game = 0; game < kMiniGameCount; ++game)
        for (const auto& [item, key] : CreateEducationDictionary(static_cast<MiniGame>(game)))
            EXPECT_TRUE(holds(std::string(key), Shape::Text)) << key;
    // The plural nouns in their English two forms and the twelve month names.
    for (const char* noun : {"Years", "Months", "Days"})
        EXPECT_EQ(english[noun].Size(), 2u) << noun;
    EXPECT_EQ(english["MonthsShort"].Size(), 12u);
    // The alerts by sub-kind and warning.
    for (const char* list : {"HealthAlert", "HappinessAlert", "DeathYearsTitle", "DeathYearsDescription"})
        EXPECT_EQ(english[list].Size(), 3u) << list;
}

} // namespace
} // namespace Velmora::Bundle::testing
