// The screen check over a first start at scales 1, 2 and 3: the consent dialog, the start screen, the
// new-game screen and the main screen, then every control of the main screen tapped and what each opens
// checked before the back key closes it. Findings are reported (see ScreenReport.h) beside the PNGs in
// <screens>/screen-check/check, with a contact sheet per scale; each finding fails the test, unless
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
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/ScreenReport.h"

namespace
{
using Velmora::Play::Testing::ExpectScreenPasses;
using Velmora::Play::Testing::ScreenResult;

const std::string kCheckScreens = std::string(VELMORA_SCREENS_DIR) + "/screen-check";

class ScreenCheckVisits : public ::testing::TestWithParam<double>
{
protected:
    void SetUp() override
    {
        // These screens pass at every scale: a finding fails the test.
        ::setenv("VELMORA_SCREEN_CHECK", "fail", 0);
        if (!Velmora::Play::Testing::HasMainLayout(VELMORA_BUNDLE_DIR))
            GTEST_SKIP() << "the bundle has no main layout";
        Velmora::Play::PlayerOptions options;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.saveFolder = save.path();
        options.screens = kCheckScreens;
        options.scale = GetParam();
        player = Velmora::Play::Player::Start(GameScreens(), options);
        ASSERT_NE(player, nullptr);
    }

    std::string Scale() const { return std::to_string(static_cast<int>(GetParam())) + "x"; }

    // The screen checked, its PNG kept for the contact sheet.
    void Check(const std::string& name, Velmora::Play::Testing::ScreenCheckOptions options = {})
    {
        const ScreenResult result = ExpectScreenPasses(*player, name, options);
        EXPECT_FALSE(result.png.empty()) << name;
        if (!result.png.empty())
            pngs.push_back(result.png);
        pngs.insert(pngs.end(), result.opened.begin(), result.opened.end());
        if (options.taps)
        {
            // Every control is tapped unless one could not be undone by the back key.
            EXPECT_GT(result.probed, 0) << name;
        }
    }

    kiln::testing::TempFolder save;
    std::unique_ptr<Velmora::Play::Player> player;
    std::vector<std::string> pngs;
};

TEST_P(ScreenCheckVisits, FirstStartToTheMainScreenAndWhatItsControlsOpen)
{
    ASSERT_TRUE(player->WaitFor(kConsentDialogNode));
    player->Step(60);
    Check("01-consent");
    std::vector<std::string> shots;
    std::string date;
    ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &shots, &date, 0));
    {
        const Velmora::Play::Testing::StillDays still(*player);
        ASSERT_TRUE(still.Holds());
        player->Step(60);
        Check("06-main", {.taps = true});
    }
    ASSERT_TRUE(
        Velmora::Play::Testing::WriteContactSheet(pngs, kCheckScreens + "/contact-" + Scale() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScreenCheckVisits, ::testing::Values(1.0, 2.0, 3.0),
                         [](const ::testing::TestParamInfo<double>& param)
                         { return "Scale" + std::to_string(static_cast<int>(param.param)); });

} // namespace
