#pragma once

#include <string>
#include <vector>

namespace Velmora::Play
{

class Player;

// The scripted session of a first start: the launch layer ("01-launch", when a frame drawn shows it: it
// goes as soon as its two loads end), the consent dialog a first start shows over the start screen
// ("02-consent", once it has grown in), closed with its continue button, then the start screen once the
// dialog has gone and its new-game button answers ("03-start"), then the back key on it (the start screen
// stays). Each picture is taken once its screen has stopped moving. A PNG of each screen visited goes to
// the player's screens folder; the paths written are appended to `screens`. Each screen may take `frames`
// frames to come. False (logged) at the first visit that fails.
[[nodiscard]] bool PlayFirstVisits(Player& player, std::vector<std::string>* screens, int frames = 600);

// A first launch with no save through to a running game: the consent dialog closed, the start screen
// with its buttons enabled, the new-game screen with a character picked and its proposed name (or the
// options' name typed over it, and shot), the main screen, then `days` game days (a second each).
// `date` gets the main screen's date once they passed. The daily bonus offered on arriving at the main
// screen is collected first, unless the player's options keep it. With no days the session ends on the
// main screen as it came.
[[nodiscard]] bool PlayNewGameVisits(Player& player, std::vector<std::string>* screens, std::string* date,
                                     int days = 3, int frames = 600);

// A launch with a saved game: the start screen with the last character's portrait, continue, and the
// screen the game opens on (`shown`, a node name of the screen) written as `screen`; a daily bonus
// offered on arrival is collected as above.
[[nodiscard]] bool PlayContinueVisit(Player& player, std::vector<std::string>* screens, const char* shown,
                                     const char* screen, int frames = 600);

// Closes the alert dialog, message by message, when one is open, then a timed offer's dialog that an
// event of the play-through (a finished interstitial, a purchase) opened; false (logged) when the alert
// dialog is still open after `presses` presses or the offer's dialog does not close.
[[nodiscard]] bool CloseAlerts(Player& player, int presses = 8);

// Collects the daily bonus when it is offered on arriving at the main screen (see PlayerOptions).
[[nodiscard]] bool CloseArrivalDialogs(Player& player, int frames = 600);

} // namespace Velmora::Play
