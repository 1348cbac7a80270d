// The screen check in every language the game offers, each started as a phone set to it starts a fresh
// game, at scale 1: the consent dialog, the start screen, the new-game screen, the settings dialog, the
// store, the pause dialog and the main screen of a new life with every control of it tapped, as the
// first-start check does, and what each opens (the items screens, the bank, the businesses, the garage,
// the quests, the info screen...); then a life in its last days continued to the last chance and, declined,
// the game over. Findings are reported (see ScreenReport.h) beside the PNGs in
// <screens>/screen-check/<code>/check, with a contact sheet per language of every screen checked,
// <screens>/screen-check/contact-<code>.png; each finding fails the test, unless VELMORA_SCREEN_CHECK says
// otherwise.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "base/Date.h"
#include "engine/2d/Scene.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Application/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/Languages.h"
#include "game/Text/TextContext.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/LanguageVisits.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{
const std::string kLanguageScreens = std::string(VELMORA_SCREENS_DIR) + "/screen-check";

class LanguageScreenCheckVisits : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        // These screens pass in every language: a finding fails the test.
        ::setenv("VELMORA_SCREEN_CHECK", "fail", 0);
        if (!Velmora::Play::Testing::HasMainLayout(VELMORA_BUNDLE_DIR))
            GTEST_SKIP() << "the bundle has no main layout";
        player = Velmora::Play::Player::Start(GameScreens(), Options(save));
        ASSERT_NE(player, nullptr);
    }

    Velmora::Play::PlayerOptions Options(const kiln::testing::TempFolder& folder) const
    {
        Velmora::Play::PlayerOptions options;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.saveFolder = folder.path();
        options.screens = kLanguageScreens + "/" + GetParam();
        options.scale = 1.0;
        options.language = GetParam();
        return options;
    }

    // The screen checked, its PNG (and those of what its taps opened) kept for the contact sheet.
    void Check(const std::string& name, Velmora::Play::Testing::ScreenCheckOptions options = {})
    {
        const Velmora::Play::Testing::ScreenResult result =
            Velmora::Play::Testing::ExpectScreenPasses(*player, name, options);
        EXPECT_FALSE(result.png.empty()) << name;
        if (!result.png.empty())
            pngs.push_back(result.png);
        pngs.insert(pngs.end(), result.opened.begin(), result.opened.end());
    }

    // The main screen's date at its widest in the language (the 30th of each month in a year of four
    // digits) ends inside the header's panel; the date shown is put back.
    void ExpectTheWidestDateInsideTheHeader()
    {
        Velmora::RootWidget* root = Velmora::Play::Testing::FindRoot(player->GetScene());
        ASSERT_NE(root, nullptr);
        const auto format = root->GetSceneContext()->applicationContext->text->ResolveDateFullFormatter();
        auto* date = dynamic_cast<kiln::ui::Text*>(player->Find(kMainSceneNode));
        ASSERT_NE(date, nullptr);
        kiln::Node* header = date->getParent();
        while (header != nullptr && header->getName() != "Header")
            header = header->getParent();
        ASSERT_NE(header, nullptr);
        const float edge = header->convertToWorldSpace({header->getContentSize().width, 0.0f}).x;
        const std::string shown = date->getString();
        for (int month = 0; month < 12; ++month)
        {
            date->setString(format(Velmora::Date{29, month, 2087}));
            EXPECT_LE(date->convertToWorldSpace({date->getContentSize().width, 0.0f}).x, edge)
                << "\"" << date->getString() << "\" runs past the header";
        }
        date->setString(shown);
    }

    kiln::testing::TempFolder save;
    std::unique_ptr<Velmora::Play::Player> player;
    std::vector<std::string> pngs;
};

TEST_P(LanguageScreenCheckVisits, AFreshGameToTheStoreThePauseAndWhatTheMainScreenOpensThenALastChance)
{
    int step = 0;
    const auto check = [&](const std::string& screen, Velmora::Play::Testing::ScreenCheckOptions options = {})
    {
        const std::string number = std::to_string(++step);
        Check((step < 10 ? "0" : "") + number + "-" + screen, options);
    };
    Velmora::Play::Testing::ReachStart(*player, check);
    check("start");
    Velmora::Play::Testing::StartNewLife(*player, check);
    ExpectTheWidestDateInsideTheHeader();
    Velmora::Play::Testing::OpenSettings(*player);
    check("settings");
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "SettingsDialog")));
    player->Step(40);
    Velmora::Play::Testing::OpenStoreAndBack(*player, check);
    {
        const Velmora::Play::Testing::StillDays still(*player);
        ASSERT_TRUE(still.Holds());
        Velmora::Play::Testing::OpenPauseAndClose(*player, check);
        // Last, since a tap may leave the screen elsewhere.
        player->Step(60);
        check("main", {.taps = true});
    }
    player->Close();
    player.reset();

    // A life in its last days: the last chance, declined, and the game over.
    kiln::testing::TempFolder lastDays;
    Velmora::Play::Testing::WriteSavedGame(lastDays.path(), "Ada", Velmora::Date{4, 0, 1950},
                                           [](Velmora::Game::State& state)
                                           {
                                               state.currentDate = Velmora::Date{28, 0, 2036};
                                               state.age = 86;
                                               state.life = 0.01;
                                           });
    Velmora::Play::PlayerOptions options = Options(lastDays);
    // The life runs out within days: no time goes to the bonus offered on arrival.
    options.keepArrivalDialogs = true;
    player = Velmora::Play::Player::Start(GameScreens(), options);
    ASSERT_NE(player, nullptr);
    Velmora::Play::Testing::PlayLastChanceToTheGameOver(*player, check);
    ASSERT_TRUE(Velmora::Play::Testing::WriteContactSheet(pngs, kLanguageScreens + "/contact-" + GetParam() +
                                                                    ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageScreenCheckVisits,
                         ::testing::ValuesIn(Velmora::GetSupportedLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

} // namespace
