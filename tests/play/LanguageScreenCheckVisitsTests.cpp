// The screen check in every language the game offers, each started as a phone set to it starts a fresh
// game, at scale 1: the consent dialog, the start screen, the new-game screen, the main screen of a new
// life, the settings dialog and the store; in German, Russian, Japanese and Thai (the longest texts and the
// other fonts) every control of the main screen tapped too, as the first-start check does. Findings are
// reported (see ScreenReport.h) beside the PNGs in <screens>/screen-check/<code>/check, with a contact
// sheet per language, <screens>/screen-check/contact-<code>.png; each finding fails the test, unless
// VELMORA_SCREEN_CHECK says otherwise.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Scene.h"
#include "engine/ui/Text.h"
#include "game/Application/ApplicationContext.h"
#include "game/Base/Date.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/Languages.h"
#include "game/Text/TextContext.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/LanguageVisits.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/ScreenReport.h"

namespace
{
const std::string kLanguageScreens = std::string(VELMORA_SCREENS_DIR) + "/screen-check";

// Where every control of the main screen is tapped as well.
bool TapsEverything(const std::string& language)
{
    return language == "de" || language == "ru" || language == "ja" || language == "th";
}

class LanguageScreenCheckVisits : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        // These screens pass in every language: a finding fails the test.
        ::setenv("VELMORA_SCREEN_CHECK", "fail", 0);
        if (!Velmora::Play::Testing::HasMainLayout(VELMORA_BUNDLE_DIR))
            GTEST_SKIP() << "the bundle has no main layout";
        Velmora::Play::PlayerOptions options;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.saveFolder = save.path();
        options.screens = kLanguageScreens + "/" + GetParam();
        options.scale = 1.0;
        options.language = GetParam();
        player = Velmora::Play::Player::Start(GameScreens(), options);
        ASSERT_NE(player, nullptr);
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

TEST_P(LanguageScreenCheckVisits, AFreshGameInTheLanguageToTheStoreAndTheSettings)
{
    int step = 0;
    const auto check = [&](const std::string& screen)
    {
        const std::string number = std::to_string(++step);
        Check((step < 10 ? "0" : "") + number + "-" + screen);
    };
    Velmora::Play::Testing::ReachStart(*player, check);
    check("start");
    Velmora::Play::Testing::StartNewLife(*player, check);
    ExpectTheWidestDateInsideTheHeader();
    const bool taps = TapsEverything(GetParam());
    if (!taps)
        check("main");
    Velmora::Play::Testing::OpenSettings(*player);
    check("settings");
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "SettingsDialog")));
    player->Step(40);
    Velmora::Play::Testing::OpenStoreAndBack(*player, check);
    if (taps)
    {
        // Last, since a tap may leave the screen elsewhere.
        const Velmora::Play::Testing::StillDays still(*player);
        ASSERT_TRUE(still.Holds());
        player->Step(60);
        ++step;
        Check((step < 10 ? "0" : "") + std::to_string(step) + "-main", {.taps = true});
    }
    ASSERT_TRUE(Velmora::Play::Testing::WriteContactSheet(pngs, kLanguageScreens + "/contact-" + GetParam() +
                                                                    ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageScreenCheckVisits,
                         ::testing::ValuesIn(Velmora::GetSupportedLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

} // namespace
