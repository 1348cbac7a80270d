// The settings dialog on the bundle's layouts: the switches as they stand and as the player turns them,
// the version line, the character section on the start screen and in a play-through with its
// confirmation, the alert of a support link that cannot be opened, and the language dialog's names, fonts,
// marked language and choice; the application's installer and its "SettingsButton".
#include "game/SettingsDialog/Dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/AnimatedButton.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/MenuControllerComponent.h"
#include "game/Game/ApplicationContext.h"
#include "game/LoadGameScene/ConfirmDialogFactory.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/SettingsDialog/Context.h"
#include "game/SettingsDialog/ISoundSettings.h"
#include "game/SettingsDialog/Install.h"
#include "game/Storage/Storage.h"
#include "game/Text/Languages.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "game/Vibration/Vibration.h"
#include "platform/foundation/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/KilnScenes.h"

namespace Velmora::SettingsDialog
{
namespace
{

// In-memory sound settings that also log each write, so a test can tell a write that changes
// nothing from no write at all.
struct Switches : ISoundSettings
{
    // Any kind other than 0 counts as 1. Both keys exist from the start, so at() does not throw;
    // operator[] is not available on a const map.
    bool IsEnabled(int kind) const override { return enabled.at(kind != 0 ? 1 : 0); }
    void SetEnabled(int kind, bool on) override
    {
        enabled[kind != 0 ? 1 : 0] = on;
        // Logs the kind as it was passed, before it is folded to 0 or 1, so an unexpected kind
        // would be visible here.
        changes.push_back(kind);
    }
    // Sound (0) starts on and music (1) off. Because they differ, a switch bound to the wrong kind
    // shows the wrong state.
    std::map<int, bool> enabled{{0, true}, {1, false}};
    std::vector<int> changes;
};

// Builds the dialogs afresh for each test on top of the bundle scene: scene context, menu
// controller, dialog context and then the dialogs themselves. The device data and the link opener
// are replaced by lambdas, so nothing leaves the process and the tests decide whether a link
// opens.
class SettingsDialogTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        // The main bundle is global, so it is saved before being replaced and put back in
        // TearDown.
        savedBundle = platform::foundation::mainBundle();
        // The first two entries make up the version line, here "Version 1.4.2 (57)", and the third
        // is the start of the support link.
        platform::foundation::setMainBundle({"app.velmora",
                                             {{"CFBundleShortVersionString", "1.4.2"},
                                              {"CFBundleVersion", "57"},
                                              {"SupportUrl", "mailto:help@velmora.app"}}});
        services->text->SetLanguage("");
        // Small enough to lie inside the test's view, so taps reach the buttons.
        root->setScale(0.34f);
        root->setPosition(40.0f, 0.0f);
        scenes = SceneContext::Create(root, services);
        // A fatal failure here skips the test body but not TearDown, so the members below can
        // still be null there.
        ASSERT_NE(scenes, nullptr);
        // The menu gets an empty scene factory; leaving a play-through is observed through the
        // callback given in OpenGame.
        menu = std::make_shared<FullVersion::MenuControllerComponent>(
            state, FullVersion::MenuControllerComponent::SceneFactory(), nullptr);
        context = std::make_shared<Context>(scenes, services->text, sounds, vibration, menu, state);
        dialogs = std::make_shared<SettingsDialogs>(
            context, scenes->nodeLoader,
            [] {
                return DeviceInfo{"arm64", "Linux", "6.1", "id-1"};
            },
            [this](const std::string& link, std::function<void(bool)> done)
            {
                // Records the link before answering, so refused links are logged too. The answer
                // comes at once, inside the call, and is read from the fixture at that moment, so
                // a test can change it between taps.
                links.push_back(link);
                done(opens);
            });
    }

    void TearDown() override
    {
        // SetUp may have stopped before the scene context existed, and this still runs then.
        if (scenes != nullptr && scenes->presenter != nullptr)
            scenes->presenter->ForceCloseAll();
        // Released from the user down to what it uses: the dialogs were built on the context, and
        // the context on the scenes. The base class goes last, because the root node and the
        // services come from it.
        dialogs.reset();
        context.reset();
        scenes.reset();
        platform::foundation::setMainBundle(savedBundle);
        BundleSceneTest::TearDown();
    }

    // Gives null both when no node has the name and when the node is of another type, so a null
    // check on the result covers the two cases.
    template <class T = kiln::Node> static T* Find(kiln::Node* node, const char* name)
    {
        return dynamic_cast<T*>(QethGames::Kiln::FindNode(node, name));
    }

    // Sends a real tap to the middle of the named widget instead of calling its handler, so
    // visibility and touch routing are part of the test. The assertion leaves only this helper;
    // the calling test goes on.
    void Press(kiln::Node* dialog, const char* name)
    {
        auto* button = Find<kiln::ui::Widget>(dialog, name);
        ASSERT_NE(button, nullptr) << name;
        const kiln::Size size = button->getContentSize();
        // Half the size is a point in the button's own coordinates. Converting it takes the root's
        // scale of 0.34 and its offset into account.
        tap(button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    // A node's own flag stays true when a parent is hidden, so the whole chain up to the root is
    // checked. Null gives true, because the loop does not run; a true result alone does not prove
    // that the node exists.
    static bool Shown(kiln::Node* node)
    {
        for (; node != nullptr; node = node->getParent())
            if (!node->isVisible())
                return false;
        return true;
    }

    // Puts the menu into a play-through. The callback counts how often the game is left, which the
    // confirmation test relies on.
    void OpenGame()
    {
        auto game =
            gameFactory.Create(1, Testing::Settings(CharacterModel::Marcus, "Ada Ash"), Date{4, 4, 2020});
        menu->SetGame(game, [this] { ++leaves; });
    }

    // Gives an empty string when no dialog is open, so tests can compare names without a null
    // check.
    std::string TopName() const
    {
        return scenes->presenter->GetTop() != nullptr ? scenes->presenter->GetTop()->GetDialogName() : "";
    }

    platform::foundation::BundleInfo savedBundle;
    // The order of these members matters: the game model is initialised from this one, and the
    // factory below from the game model.
    std::shared_ptr<Velmora::ApplicationContext> model = Testing::MakeApplicationContext();
    std::shared_ptr<Velmora::Game::ApplicationContext> gameModel =
        std::make_shared<Velmora::Game::ApplicationContext>(model->settings, model->remoteCalendar);
    FullVersion::GameFactory gameFactory{gameModel->GetSettings(), nullptr, {}};
    // Left null here because it needs the root node and the services, which are ready only once
    // the base SetUp has run.
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<Switches> sounds = std::make_shared<Switches>();
    std::shared_ptr<Vibration::Vibration> vibration = std::make_shared<Vibration::Vibration>(true);
    std::shared_ptr<FullVersion::ApplicationState> state = std::make_shared<FullVersion::ApplicationState>();
    std::shared_ptr<FullVersion::MenuControllerComponent> menu;
    std::shared_ptr<Context> context;
    std::shared_ptr<SettingsDialogs> dialogs;
    // Links in the order they were asked for, whether or not they could be opened.
    std::vector<std::string> links;
    // What the opener answers.
    bool opens = true;
    int leaves = 0;
};

TEST_F(SettingsDialogTest, TheSwitchesShowTheirStateAndEveryToggleReachesIt)
{
    Scene::PresentableNode* dialog = dialogs->Create();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TopName(), SettingsDialogs::kDialogName);
    using Button = QethGames::KilnStudio::AnimatedSelectableButton;
    // These lookups also check the type: a node of another class gives null and stops the test at
    // the assertion below.
    Button* sound = Find<Button>(dialog, "SoundSwitch");
    Button* music = Find<Button>(dialog, "MusicSwitch");
    Button* vibro = Find<Button>(dialog, "VibroSwitch");
    ASSERT_TRUE(sound != nullptr && music != nullptr && vibro != nullptr);
    // Expected from the fixture's starting values: sound on, music off, vibration on.
    EXPECT_TRUE(sound->IsSelected());
    EXPECT_FALSE(music->IsSelected());
    EXPECT_TRUE(vibro->IsSelected());
    EXPECT_TRUE(sounds->changes.empty()) << "showing the state changes nothing";
    // The "Off" plate shows on the unselected switch, the "On" plate on the selected one.
    EXPECT_TRUE(Shown(Find(music, "Off")));
    EXPECT_FALSE(Shown(Find(music, "On")));

    // Half a second of scene time passes before the first tap on each newly opened dialog in these
    // tests; keep the step when adding taps.
    Run(0.5f);
    Press(dialog, "MusicSwitch");
    EXPECT_TRUE(music->IsSelected());
    EXPECT_TRUE(sounds->enabled[1]);
    // One tap must cause exactly one write, and for kind 1, which is music.
    EXPECT_EQ(sounds->changes, std::vector<int>{1});
    Press(dialog, "SoundSwitch");
    EXPECT_FALSE(sounds->enabled[0]);
    Press(dialog, "VibroSwitch");
    EXPECT_FALSE(vibration->IsEnabled());
    // The log still ends with the sound switch: the vibration switch must not write to the sound
    // settings.
    EXPECT_EQ(sounds->changes, (std::vector<int>{1, 0}));
}

TEST_F(SettingsDialogTest, TheVersionLineAndTheSupportLinkComeFromTheBundle)
{
    Scene::PresentableNode* dialog = dialogs->Create();
    ASSERT_NE(dialog, nullptr);
    // Fatal, because the next line reads the text through the same lookup.
    ASSERT_NE(Find<kiln::ui::Text>(dialog, "VersionLabel"), nullptr);
    EXPECT_EQ(Find<kiln::ui::Text>(dialog, "VersionLabel")->getString(), "Version 1.4.2 (57)");
    Run(0.5f);
    Press(dialog, "SupportButton");
    ASSERT_EQ(links.size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test and the rest of
    // the body is left open. Decoded, the body begins with "Version: 1.4.2 (57)", a line feed and
    // "Device: arm64".
    EXPECT_EQ(links[0].rfind("mailto:help@velmora.app?body=Version:%201.4.2%20(57)%0ADevice:%20arm64", 0), 0u)
        << links[0];

    // Texts without the pattern show its key; a play-through's dialog is bound anew with them.
    services->text->GetLocalization()->Clear();
    // The table loaded now holds just one other key, so the lookup of the version pattern fails
    // and the label shows the key itself.
    services->text->GetLocalization()->LoadText(R"({"ButtonClose": "X"})");
    scenes->presenter->ForceCloseAll();
    Scene::PresentableNode* inGame = dialogs->CreateWith(scenes->nodeLoader);
    ASSERT_NE(inGame, nullptr);
    EXPECT_EQ(Find<kiln::ui::Text>(inGame, "VersionLabel")->getString(), "VersionLabelFormat");
}

TEST_F(SettingsDialogTest, ASupportLinkThatCannotBeOpenedTellsThePlayerWhereToWrite)
{
    // The message names the place to write to: for a mailto link the bare address without its
    // scheme, for a web link the whole link.
    const struct
    {
        const char* url;
        const char* message;
    } cases[] = {
        {"mailto:help@velmora.app",
         "No mail program could be opened. Please write to us at help@velmora.app."},
        {"https://velmora.app/help", "The support page could not be opened. You can find it at "
                                     "https://velmora.app/help."},
    };
    // Opens the settings dialog afresh and taps its support button.
    const auto writeToSupport = [&]
    {
        // Also closes the alert left by the previous case, so the name read from the top
        // afterwards belongs to this round. A failed assertion leaves only the lambda.
        scenes->presenter->ForceCloseAll();
        Scene::PresentableNode* dialog = dialogs->CreateWith(scenes->nodeLoader);
        ASSERT_NE(dialog, nullptr);
        Run(0.5f);
        Press(dialog, "SupportButton");
        Run(0.5f);
    };
    opens = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        // The bundle changes after the dialogs object was built, so the link has to be read later
        // than that, not kept from SetUp.
        platform::foundation::setMainBundle({"app.velmora", {{"SupportUrl", c.url}}});
        writeToSupport();
        ASSERT_EQ(TopName(), "InfoDialog");
        // The alert is a dialog of its own on the presenter, so its texts are looked up under the
        // top dialog, not under the settings.
        kiln::Node* alert = scenes->presenter->GetTop()->GetNode();
        ASSERT_NE(Find<kiln::ui::Text>(alert, "TitleText"), nullptr);
        EXPECT_EQ(Find<kiln::ui::Text>(alert, "TitleText")->getString(), "Write to support");
        EXPECT_EQ(Find<kiln::ui::Text>(alert, "MessageText")->getString(), c.message);
    }
    // An opened link shows nothing more.
    opens = true;
    writeToSupport();
    EXPECT_EQ(TopName(), SettingsDialogs::kDialogName);
    // Two refused links and the one that opened: each tap asks the opener exactly once.
    EXPECT_EQ(links.size(), 3u);
}

TEST_F(SettingsDialogTest, TheStartScreenShowsNoCharacterSectionNorRoomForIt)
{
    Scene::PresentableNode* dialog = dialogs->Create();
    ASSERT_NE(dialog, nullptr);
    // Separates hidden from missing: the button exists in the layout and is only kept out of
    // sight.
    ASSERT_NE(Find(dialog, "CharacterCreateBtn"), nullptr);
    EXPECT_FALSE(Shown(Find(dialog, "CharacterCreateBtn")));
    EXPECT_FALSE(Shown(Find(dialog, "CharacterDeleteBtn")));
    EXPECT_TRUE(Shown(Find(dialog, "LanguageButton")));

    // The panel's height, and the depth below its top of the language button and of the version line.
    const auto measure = [](kiln::Node* root)
    {
        const float height = Find(root, "Panel")->getContentSize().height;
        // Positions count upwards from the bottom of the panel, so the distance from the top is
        // the height minus the position. In a panel 1000 high, a node at 700 lies 300 below the
        // top. Unlike the raw position, this stays the same when the panel shrinks at its bottom.
        return std::array<float, 3>{height, height - Find(root, "LanguageButton")->getPositionY(),
                                    height - Find(root, "VersionLabel")->getPositionY()};
    };
    const std::array<float, 3> start = measure(dialog);
    // The measurements are plain numbers, so they remain usable after the dialog they came from is
    // closed.
    scenes->presenter->ForceCloseAll();
    OpenGame();
    Scene::PresentableNode* inGame = dialogs->CreateWith(scenes->nodeLoader);
    ASSERT_NE(inGame, nullptr);
    ASSERT_TRUE(Shown(Find(inGame, "CharacterCreateBtn")));
    const std::array<float, 3> game = measure(inGame);
    const float section = Find(inGame, "CharacterSection")->getContentSize().height;
    // With a section of height zero the comparisons below would hold even if the panel never
    // shrank.
    ASSERT_GT(section, 0.f);
    EXPECT_FLOAT_EQ(start[0], game[0] - section) << "the panel is shorter by the section";
    EXPECT_FLOAT_EQ(start[1], game[1]) << "what stands above the section keeps its place under the top";
    EXPECT_FLOAT_EQ(start[2], game[2] - section) << "the version line below it moves up with the bottom";
}

TEST_F(SettingsDialogTest, InAPlayThroughTheCreateButtonAsksFirstAndLeavesOnlyOnAcceptance)
{
    OpenGame();
    Scene::PresentableNode* dialog = dialogs->CreateWith(scenes->nodeLoader);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Shown(Find(dialog, "CharacterCreateBtn")));
    // The delete button stays hidden in a play-through as well; only the create button appears.
    EXPECT_FALSE(Shown(Find(dialog, "CharacterDeleteBtn")));

    Run(0.5f);
    Press(dialog, "CharacterCreateBtn");
    EXPECT_EQ(TopName(), LoadGameScene::ConfirmDialogFactory::kDialogName);
    Run(0.5f);
    // The confirmation lies above the settings as a separate dialog, so its buttons are searched
    // under the top one.
    Press(scenes->presenter->GetTop()->GetNode(), "CancelButton");
    Run(0.5f);
    EXPECT_EQ(TopName(), SettingsDialogs::kDialogName) << "declining leaves the settings dialog open";
    EXPECT_EQ(leaves, 0);
    EXPECT_TRUE(menu->HasGame());

    // The same settings dialog is used again, which shows that declining left its button working.
    Press(dialog, "CharacterCreateBtn");
    Run(0.5f);
    Press(scenes->presenter->GetTop()->GetNode(), "AcceptButton");
    // There is no Run between the tap and this check: accepting has to empty the presenter without
    // waiting for scene time. The settings dialog is closed too, so its pointer is not used from
    // here on.
    EXPECT_EQ(scenes->presenter->GetTop(), nullptr) << "accepting closes every dialog";
    // Still 0 after declining and now 1, so the leave callback ran once and only for the
    // acceptance.
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(menu->HasGame());
}

TEST_F(SettingsDialogTest, TheLanguageDialogNamesEveryLanguageInItsFontAndMarksTheCurrentOne)
{
    services->text->SetLanguage("ja");
    Scene::PresentableNode* settings = dialogs->Create();
    ASSERT_NE(settings, nullptr);
    Run(0.5f);
    Press(settings, "LanguageButton");
    ASSERT_EQ(TopName(), SettingsDialogs::kLanguageDialogName);
    kiln::Node* dialog = scenes->presenter->GetTop()->GetNode();
    std::vector<kiln::Node*> buttons;
    // The language buttons all carry this one name in the layout, so they are told apart by their
    // order: button i belongs to language i of the supported list.
    QethGames::Kiln::FindNodes(dialog, "SupportButton", buttons);
    const std::vector<std::string> languages = GetSupportedLanguages();
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(buttons.size(), languages.size());
    // Only these three names are pinned. For the other languages the loop asks just for a label
    // that is not empty.
    const std::map<std::string, std::string> expected{
        {"en", "English"}, {"de", "Deutsch"}, {"ja", "\u65E5\u672C\u8A9E"}};
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        SCOPED_TRACE(languages[i]);
        auto* label = Find<kiln::ui::Text>(buttons[i], "Label");
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->getString().empty());
        if (expected.count(languages[i]) != 0)
        {
            EXPECT_EQ(label->getString(), expected.at(languages[i]));
        }
        // Each name is drawn in the bold font of its own language, not of the current one. A
        // language without a font entry makes at() throw, which fails the test.
        EXPECT_EQ(label->getFontName(), LanguageFonts.at(languages[i]).Bold);
        auto* button = dynamic_cast<QethGames::Kiln::ISelectable*>(buttons[i]);
        ASSERT_NE(button, nullptr);
        // True for Japanese and false for all the others, so exactly one button may be marked.
        EXPECT_EQ(button->IsSelected(), languages[i] == "ja");
    }
    // Marking the current language while the dialog is built must not count as a choice.
    EXPECT_EQ(services->text->GetLanguage(), "ja");

    // Another button becomes the language; the dialog stays open and the next save keeps the choice.
    Run(0.5f);
    // Index 1 is German in the supported list, so reordering that list breaks this step. The tap
    // goes to the plate inside the button.
    Press(buttons[1], "Plate");
    EXPECT_EQ(services->text->GetLanguage(), "de");
    EXPECT_EQ(TopName(), SettingsDialogs::kLanguageDialogName);
    // The document is made from the application state alone, so the choice must have reached the
    // state and not just the text service.
    const kiln::ValueMap document = Storage::MakeDocument(*state);
    // Fatal, because at() throws for a missing key.
    ASSERT_EQ(document.count("PreferLanguageKey"), 1u);
    EXPECT_EQ(document.at("PreferLanguageKey").asString(), "de");
}

TEST_F(SettingsDialogTest, ALanguageOutsideTheListMarksTheFirstButtonAndAnIndexOutsideIsIgnored)
{
    Scene::PresentableNode* dialog = dialogs->CreateLanguageDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<kiln::Node*> buttons;
    QethGames::Kiln::FindNodes(dialog, "SupportButton", buttons);
    ASSERT_FALSE(buttons.empty());
    EXPECT_TRUE(dynamic_cast<QethGames::Kiln::ISelectable*>(buttons[0])->IsSelected());

    LanguageComponent* component = nullptr;
    // The component may sit on the dialog node or on its panel, and the first one found is used.
    // The cast gives both list elements the same type, which the braced list needs.
    for (kiln::Node* node : {static_cast<kiln::Node*>(dialog), Find(dialog, "Panel")})
        if (component == nullptr && node != nullptr)
            component = QethGames::Kiln::GetComponent<LanguageComponent>(node);
    ASSERT_NE(component, nullptr);
    // Indices on both sides of the valid range have to be ignored without an effect on the
    // language. The value 21 tests this only while there are at most 21 languages.
    for (int index : {-1, 21, 1000})
        component->SelectLanguage(index);
    EXPECT_EQ(services->text->GetLanguage(), "en");
}

TEST_F(SettingsDialogTest, TheApplicationsSettingsButtonOpensTheDialogOnTheGivenLoadersWhileTheDialogsLive)
{
    kiln::testing::TempFolder folder;
    // One button, 40 by 40, centred on (50, 50) by its anchor of 0.5, so it covers 30 to 70 on
    // both axes and the tap at (50, 50) further down lands in its middle.
    Testing::Element button = Testing::Of("ButtonObjectData", "settings", "SettingsButton");
    button.width = button.height = 40;
    button.x = button.y = 50;
    button.attributes = "TouchEnable=\"True\"";
    button.records = R"(<AnchorPoint ScaleX="0.5" ScaleY="0.5"/>)";
    // The loaders read the converted form, so the scene is converted first and written into the
    // temporary folder; the returned path is what they are given later.
    const std::string layout = kilnstudio::testing::writeFile(
        folder.path() + "/settings.ksb", kilnstudio::XmlLayoutConverter::getInstance()->convertScene(
                                             Testing::SceneXml(Testing::Plain("root", "", {button}))));
    ASSERT_FALSE(layout.empty());
    // Three separate copies, made before the installation. A handler added to one of them
    // afterwards does not appear in the others, which the third case below depends on.
    auto childLoader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes->nodeLoader);
    auto mainLoader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes->nodeLoader);
    auto otherLoader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes->nodeLoader);
    FullVersion::LayoutLoaders layouts;
    ApplicationDialogs installed =
        InstallApplication({{scenes, "SettingsDialog", "scene context"},
                            {services->text, "SettingsDialog", "texts"},
                            {sounds, "SettingsDialog", "sound settings"},
                            vibration,
                            {menu, "SettingsDialog", "menu controller"},
                            {state, "SettingsDialog", "application state"},
                            {scenes->nodeLoader, "SettingsDialog", "store loader"}},
                           {childLoader.get(), mainLoader.get()}, layouts);
    ASSERT_NE(installed.context, nullptr);
    ASSERT_NE(installed.factory, nullptr);
    // The installation records which loader belongs to each layout, and the entry is looked up by
    // the layout's path.
    const FullVersion::LayoutLoaders::Entry* recorded = layouts.For("Scenes/SettingsDialog/Settings.ksb");
    ASSERT_NE(recorded, nullptr) << "the dialogs' layouts load with the dialogs' loader";
    // Made as each opening makes its loader: the factory's names and the dialog's close button.
    const std::shared_ptr<const QethGames::KilnStudio::NodeLoader> made = recorded->loader();
    ASSERT_NE(made, nullptr);
    const std::vector<std::string> names = made->HandlerNames();
    // The installed factory is held through a base type, so it is cast back to reach its loader.
    const std::vector<std::string> factoryNames =
        std::static_pointer_cast<SettingsDialogs>(installed.factory)->GetNodeLoader()->HandlerNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "CloseButton"), names.end());
    EXPECT_NE(std::find(factoryNames.begin(), factoryNames.end(), "SoundButton"), factoryNames.end());
    // std::includes needs both ranges sorted, so this check relies on HandlerNames returning the
    // names in order.
    EXPECT_TRUE(std::includes(names.begin(), names.end(), factoryNames.begin(), factoryNames.end()));

    // Taps the button of a tree the loader builds; the name of the dialog on top then, if any.
    const auto tapOn = [&](QethGames::KilnStudio::NodeLoader& loader)
    {
        kiln::Node* tree = loader.Create(layout);
        EXPECT_NE(tree, nullptr);
        // The lambda returns a string, so a fatal assertion cannot be used in it; the failure is
        // recorded above and the tap is skipped here.
        if (tree == nullptr)
            return std::string();
        // Added to the scene and not to the scaled root, so layout coordinates and tap coordinates
        // agree. The high order puts the button above whatever else could take the tap.
        scene->addChild(tree, 1000);
        frame();
        tap(kiln::Vec2(50, 50));
        // Read before the dialogs are closed, since nothing is on top afterwards.
        const std::string top = TopName();
        scenes->presenter->ForceCloseAll();
        // Removes the old button, so the next tap at the same place can only meet the tree of its
        // own case.
        tree->removeFromParent();
        return top;
    };
    // The first two loaders were passed to the installation and must open the dialog. The third
    // was not, so its button of the same name does nothing.
    const struct
    {
        const char* name;
        QethGames::KilnStudio::NodeLoader& loader;
        std::string top;
    } cases[] = {
        {"the application's child loader", *childLoader, std::string(SettingsDialogs::kDialogName)},
        {"the scene context's loader", *mainLoader, std::string(SettingsDialogs::kDialogName)},
        {"a loader it was not given", *otherLoader, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tapOn(c.loader), c.top) << c.name;

    // The buttons hold the dialogs weakly: once they are gone a tap opens nothing.
    installed = {};
    // The child loader still has its handler and builds the button as before; only the dialogs
    // behind it are gone, so the tap must end without opening anything.
    EXPECT_EQ(tapOn(*childLoader), "");
}

} // namespace
} // namespace Velmora::SettingsDialog
