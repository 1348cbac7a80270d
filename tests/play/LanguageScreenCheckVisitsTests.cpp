// The screen check in every language the game offers, each started as a phone set to it starts a fresh
// game, at scale 1: the consent dialog, the start screen, the new-game screen, the main screen of a new
// life, the settings dialog and the store; in German, Russian, Japanese and Thai (the longest texts and the
// other fonts) every control of the main screen tapped too, as the first-start check does. Findings are
// reported (see ScreenReport.h) beside the PNGs in <screens>/screen-check/<code>/check, with a contact
// sheet per language, <screens>/screen-check/contact-<code>.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Scene.h"
#include "game/Text/Languages.h"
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
