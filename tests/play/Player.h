#pragma once

// The scripted player: the real program started on the built bundle with a save folder of its own, frames
// stepped on the program's stepped clock, nodes found by name, taps and the back key given through the
// platform view's own event path, texts read back and every screen written as a PNG file.
//
//   auto player = velmora::play::Player::Start(GameScreens());
//   ASSERT_TRUE(player->StepUntil([&] { return player->Find("NewGameButton") != nullptr; }));
//   player->Screenshot("start-scene");
//   ASSERT_TRUE(player->Tap("NewGameButton"));
//   player->Back();
//
// Headless by default; with `window` set the same runs in an SDL window (a display is needed).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/linux/AppDelegate.h"
#include "app/linux/Program.h"
#include "tests/engine/platform/TempFolder.h"

namespace kiln
{
class Node;
class Scene;
} // namespace kiln

union SDL_Event;

namespace velmora::play
{

struct PlayerOptions
{
    // The phone's screen: 414 x 896 points at 3 pixels per point.
    int width = 414;
    int height = 896;
    double scale = 3.0;
    bool window = false;
    // The resource bundle (the build's by default).
    std::string bundle = VELMORA_BUNDLE_DIR;
    // Where screenshots go (the build's "screens" folder by default).
    std::string screens = VELMORA_SCREENS_DIR;
};

class Player
{
public:
    // Null (logged) when the program does not start.
    [[nodiscard]] static std::unique_ptr<Player> Start(AppDelegate::Screens screens,
                                                       PlayerOptions options = {});
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // One display refresh (1/60 s) per frame.
    void Step(int frames = 1);
    // Steps until `done` holds, checking before each frame; false when it still does not after `frames`.
    [[nodiscard]] bool StepUntil(const std::function<bool()>& done, int frames = 600);
    // The same for a node of that name to be shown (see Find).
    [[nodiscard]] bool WaitFor(std::string_view name, int frames = 600);

    // The running scene.
    kiln::Scene* GetScene() const;
    // The first node of that exact name, depth first in drawing order from the running scene, among those
    // shown (visible with all their parents); null when there is none.
    kiln::Node* Find(std::string_view name) const;
    // The text a label, text, button title or bitmap-font text shows; empty for another node.
    static std::string Text(const kiln::Node* node);

    // A finger put down and lifted at the middle of the node, through the view's events; false (with why
    // in the test's output) when the node is null, hidden or its middle is off the screen.
    [[nodiscard]] bool Tap(const kiln::Node* node);
    [[nodiscard]] bool Tap(std::string_view name) { return Tap(Find(name)); }
    // The back key (Escape) pressed and released.
    void Back();

    // The next frame drawn and written to <screens>/<name>.png; the file's path, empty when it failed.
    std::string Screenshot(const std::string& name);

    Program& GetProgram() { return *program_; }
    const std::string& GetSaveFolder() const { return save_.path(); }

private:
    Player() = default;
    // The point on the view (in points, top left origin) that shows a world point of the running scene.
    bool ViewPoint(const kiln::Node* node, double* x, double* y) const;
    // Events the view handles as the window's own: queued in the window, handed over headless.
    void Deliver(SDL_Event* events, int count);

    PlayerOptions options_;
    kiln::testing::TempFolder save_;
    std::unique_ptr<Program> program_;
};

} // namespace velmora::play
