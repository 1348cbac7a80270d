#pragma once

// The scripted player: the real program started on a resource bundle with a save folder of its own,
// frames stepped on the program's stepped clock, nodes found by name, taps and the back key given through
// the platform view's own event path, texts read back and screens written as PNG files.
//
//   auto player = Velmora::Play::Player::Start(GameScreens(), {.saveFolder = folder, .screens = out});
//   if (!player || !player->WaitFor("NewGameButton"))
//       return 1;
//   player->Screenshot("start-scene");
//   player->Tap("NewGameButton");
//   player->Back();
//
// What fails is logged ("PLAY: ...") and answered false. Headless by default; with `window` set the same
// plays in an SDL window (a display is needed). One lives at a time. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/linux/AppDelegate.h"
#include "app/linux/Program.h"

namespace kiln
{
class Node;
class Scene;
} // namespace kiln

union SDL_Event;

namespace Velmora::Play
{

struct PlayerOptions
{
    // The phone's screen: 414 x 896 points at `scale` pixels per point; 0: the play scale (PlayScale).
    int width = 414;
    int height = 896;
    double scale = 0.0;
    bool window = false;
    // The resource bundle; empty: the program's own (platform::filesystem::resourceRoot).
    std::string bundle{};
    // The writable folder the game saves into; it must exist.
    std::string saveFolder{};
    // Where screenshots go (made when missing); at the play scale, PlayScreens of it.
    std::string screens{};
    // Whether the sessions leave the dialogs that open on arriving at the main screen (the daily bonus)
    // for the caller; by default they are closed, so visits start on the main screen itself.
    bool keepArrivalDialogs = false;
    // Whether the stand-in ad client's interstitial card ("AdSkipButton") is left for the caller; by
    // default the player skips one that is up before a tap or while game time passes.
    bool keepAds = false;
    // The name typed on the new-game screen over the one it proposes; empty: the proposal is kept.
    std::string name{};
    // Whether a new game keeps the main tutorial; by default the sessions clear the new-game screen's
    // tutorial box, or skip the tutorial on arrival as the tester does, so visits play without it.
    bool tutorial = false;
    // Whether headless frames are all drawn, as a window's are (the frame benchmarks); by default only
    // screenshots draw.
    bool drawEveryFrame = false;
    // The seed of every random source the program draws from (the names a new game proposes, the slot
    // machine's decks, particles...): a visit plays the same each run.
    unsigned seed = 1;
    // The language the phone prefers ("de"), given to the program as the platform's preferred language
    // while the player lives: a game without a saved language starts in it. Empty: the environment's.
    std::string language{};
};

// The scale a player plays at when its options name none: VELMORA_PLAY_SCALE when it holds a scale from 1
// to 4 (the `play` label runs the visits at 1 and at 3), else 3.
double PlayScale();
// Where the pictures of a player at the play scale go: `folder` itself at 3, else its subfolder named after
// the scale ("1x"), so that runs at two scales side by side keep their pictures apart.
std::string PlayScreens(const std::string& folder);

class Player
{
public:
    // Null (logged) when the program does not start.
    [[nodiscard]] static std::unique_ptr<Player> Start(AppDelegate::Screens screens, PlayerOptions options);
    ~Player();
    Player(const Player&) = delete;
    const PlayerOptions& GetOptions() const { return options_; }
    // Whether headless frames are all drawn from now on (PlayerOptions::drawEveryFrame).
    void DrawEveryFrame(bool draw) { options_.drawEveryFrame = draw; }
    Player& operator=(const Player&) = delete;

    // One display refresh (1/60 s) per frame. Headless, frames are drawn only for screenshots: what the
    // frames show is read from the nodes, so passing them costs no pixels; in a window every one is drawn.
    void Step(int frames = 1);
    // Game time without a frame for each refresh: one turn per second of it, each moving the program's
    // clock on by a second, so a day of the play-through passes in one turn; the turns draw no frame.
    void PassSeconds(int seconds);
    // Steps until `done` holds, checking before each frame; false when it still does not after `frames`
    // and one more, or, while a network request is under way, the time they take on the display (1/60 s
    // each).
    [[nodiscard]] bool StepUntil(const std::function<bool()>& done, int frames = 600);
    // The same for a node of that name to be shown (see Find); logged when it never is.
    [[nodiscard]] bool WaitFor(std::string_view name, int frames = 600);

    // The running scene.
    kiln::Scene* GetScene() const;
    // The first node of that exact name, depth first in drawing order from the running scene, among those
    // shown (visible with all their parents); null when there is none.
    kiln::Node* Find(std::string_view name) const;
    // The same within the first shown node named `within` (a dialog whose buttons share the names of the
    // screen's below it); null when either is not shown.
    kiln::Node* Find(std::string_view name, std::string_view within) const;
    // The text a label, text, button title, bitmap-font text or text field shows; empty for another node.
    static std::string Text(const kiln::Node* node);

    // A finger put down and lifted at the middle of the node, through the view's events, a frame each;
    // false (logged) when the node is null, hidden or its middle is off the screen.
    [[nodiscard]] bool Tap(const kiln::Node* node);
    [[nodiscard]] bool Tap(std::string_view name);
    // A finger put down at the middle of the node, moved a little every tenth of a second while it is held
    // for `frames` frames, then lifted; `held`, when set, runs once just before the lift (a screenshot of
    // the held screen). False (logged) as Tap.
    [[nodiscard]] bool Hold(const kiln::Node* node, int frames, const std::function<void()>& held = {});
    // A finger put down at the middle of the node, moved evenly by `dy` view points (down when positive)
    // over `frames` frames, then lifted: a swipe that scrolls a list. False (logged) as Tap.
    [[nodiscard]] bool Drag(const kiln::Node* node, double dy, int frames);
    // The same moved by `dx` across (right when positive) and `dy` down: a swipe that turns pages.
    [[nodiscard]] bool Drag(const kiln::Node* node, double dx, double dy, int frames);
    // Whether a node of that name is shown with its middle on the screen (a screen sliding in is not yet).
    [[nodiscard]] bool OnScreen(std::string_view name) const;
    // The tester's skip of the open play-through's main and triggered tutorials; false when none is left.
    bool FinishTutorial();
    // The back key (Escape) pressed and released, then a frame.
    void Back();
    // Keys pressed into the text being edited, as the window's keyboard gives them: the backspace
    // `erase` times, then `text` typed; a frame after.
    void Type(std::string_view text, int erase = 0);

    // The window iconified and restored, a frame each: the application resigns and goes to the
    // background, then comes back and becomes active again, as a player switching away and back makes it.
    void LeaveAndReturn();

    // The window's close: the application resigns, goes to the background and ends, as a player closing
    // the window makes it; nothing turns afterwards.
    void Close();

    // The next frame drawn and written to <screens>/<name>.png; the file's path, empty (logged) when it
    // could not be written.
    std::string Screenshot(const std::string& name);
    // The same, written only when `shows` holds once the frame is drawn (the frame showed what the picture
    // is named after): no value, with nothing written, when it does not; else as above.
    std::optional<std::string> Screenshot(const std::string& name, const std::function<bool()>& shows);

    Program& GetProgram() { return *program_; }

    // The device's date in seconds since 1970: the running program's; with none, the one a program
    // started now begins at: on the day the process began, midway between noon in the local zone and noon
    // in UTC (at least five hours from either midnight), or where the last program left it when that is
    // later; never moved on by the real time that passed, so that a visit's dates are the same each run.
    // A test's day stays its day whatever the hour it runs at (a neglected life passes a quarter of an
    // hour of device time); a save written with timestamps takes this as now.
    static long long DeviceSeconds();
    // A program elsewhere (a part of a test played in a child process) took the device's date to
    // `seconds`: the next program here starts no earlier.
    static void DeviceDateReached(long long seconds);

private:
    Player() = default;
    // The point on the view (in points, top left origin) that shows the middle of the node.
    bool ViewPoint(const kiln::Node* node, double* x, double* y) const;
    // The finger event of the type at the view point (in points, top left origin), delivered.
    void Finger(std::uint32_t type, double x, double y);
    // Events the view handles as the window's own: queued in the window, handed over headless.
    void Deliver(SDL_Event* events, int count);
    // Skips an interstitial card that is up, unless the options keep ads.
    void SkipInterstitial();
    // One turn of the program, its clock moved on by a refresh or by `seconds`; drawn as Step says.
    void Turn(double seconds);

    PlayerOptions options_;
    std::function<bool(kiln::Node*)> finishTutorial_;
    std::unique_ptr<Program> program_;
    // Whether the turns draw their frames headless: while a screenshot is taken.
    bool drawing_ = false;
};

} // namespace Velmora::Play
