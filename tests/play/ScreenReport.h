#pragma once

// The screen check on the scripted player's screens: the frame drawn at the player's scale, the check's
// findings written to a report beside the screen's PNG and logged ("SCREEN CHECK: ..."). Each finding
// fails the test; with VELMORA_SCREEN_CHECK=report in the environment the visits report and go on (for
// a local look at every screen's findings).
//
//   ExpectScreenPasses(*player, "main-scene");             // kinds but the dead tap
//   ExpectScreenPasses(*player, "main-scene", {.taps = true});
//
// Files: <player's screens>/check/<name>@<scale>x.png and <player's screens>/check/<test>.txt (one report
// per test, so that tests running side by side write their own). Main thread only.

#include <string>
#include <vector>

#include "tests/play/ScreenCheck.h"

namespace Velmora::Play
{
class Player;
}

namespace Velmora::Play::Testing
{

struct ScreenCheckOptions
{
    // Also tap every touchable (Check::ProbeTaps): a second of game time each; after a tap that changed
    // the screen, the back key and the arrival dialogs' closing bring it back, or the probe ends.
    bool taps = false;
    // A PNG of this frame written already (the visit's screenshot): named in the report, none written.
    std::string png{};
};

struct ScreenResult
{
    std::vector<Check::Finding> findings;
    int probed = 0;
    int unprobed = 0;
    std::string stopped;
    // The PNG written, empty when none was; with taps, those of the screens the taps opened.
    std::string png;
    std::vector<std::string> opened;
};

// Checks the screen the player shows once no screen change plays (see above); the findings. With a PNG
// given, the screen is checked as it stands.
ScreenResult ExpectScreenPasses(Player& player, const std::string& name, ScreenCheckOptions options = {});

// The player's screenshot of the screen (Player::Screenshot) once no screen change plays, then the screen
// checked with it as the report's PNG; the screenshot's path (empty when none was written, and then nothing
// is checked).
std::string CheckedScreenshot(Player& player, const std::string& name);

// Whether findings fail the test: unless VELMORA_SCREEN_CHECK=report.
bool ScreenCheckFails();

// One PNG of the screens: thumbnails `thumbWidth` pixels wide in rows of `columns`, each with its file's
// name (without ".png") under it. False (logged) when none can be read or the sheet cannot be written.
[[nodiscard]] bool WriteContactSheet(const std::vector<std::string>& pngs, const std::string& sheet,
                                     int thumbWidth = 138, int columns = 8);

} // namespace Velmora::Play::Testing
