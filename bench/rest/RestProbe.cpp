// The game at rest in its window: a screen opened through the scripted player on a first start, then left
// alone while frames follow at the display's rate (60 a second, each drawn as the window draws it), and
// the CPU of the whole process, every thread, over --seconds of wall time after --warmup. The game's days
// stand still, so what changes on the screen is its own animation only. Run by scripts/bench.sh rest.
//
//   bench_rest_probe SCREEN [--scale S] [--seconds N] [--warmup N] [--whole-frames]
//
// --whole-frames: a frame that changed is drawn whole, as before the window drew only what changed (the
// window still skips unchanged frames): the same program, measured the old way beside the new.
// SCREEN: main (the main screen with its bars pulsing: health lowered to 60 %), main-still (health and
// happiness full, the bars still), start, jobs, bank (the deposit screen).
// Prints one line: "rest screen=SCREEN scale=S frames=N fps=F cores_at_rest=C". Exit status 1 when the
// screen is not reached.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "bench/support/ProcessClock.h"
#include "bench/support/RunOptions.h"
#include "engine/2d/Scene.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/Game/Context.h"
#include "game/Game/IWelfare.h"
#include "game/Quantities/Parameter.h"
#include "game/Scene/Location.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "platform/metal/Metal.h"
#include "platform/uikit/EAGLView.h"

namespace
{

using Velmora::Scene::Location;

Velmora::RootWidget* findRoot(kiln::Node* scene)
{
    if (scene == nullptr)
        return nullptr;
    for (kiln::Node* child : scene->getChildren())
        if (auto* root = dynamic_cast<Velmora::RootWidget*>(child))
            return root;
    return nullptr;
}

// Sets the parameter to `value` percent.
void setWelfare(Velmora::Game::IWelfare& welfare, Velmora::Parameter::Type type, double value)
{
    welfare.Add({type, value - welfare.Get(type).value});
}

// Opens the screen of `button` from the main screen and waits until it is on top and has slid in.
bool open(Velmora::Play::Player& player, Velmora::RootWidget& root, const char* button, Location location)
{
    const std::shared_ptr<Velmora::Scene::Stack>& stack = root.GetSceneContext()->stack;
    if (!Velmora::Play::CloseAlerts(player) || !player.Tap(button) ||
        !player.StepUntil([&] { return stack->GetTop()->location == location; }, 600))
        return false;
    player.Step(120);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string screen = argc > 1 ? argv[1] : "";
    double scale = 1;
    double measured = 30;
    double warmup = 3;
    bool wholeFrames = false;
    bool usage = screen != "main" && screen != "main-still" && screen != "start" && screen != "jobs" &&
                 screen != "bank";
    for (int i = 2; i < argc && !usage; i += 2)
    {
        const std::string arg = argv[i];
        if (arg == "--whole-frames")
        {
            wholeFrames = true;
            --i;
            continue;
        }
        double* target = arg == "--scale" ? &scale : arg == "--seconds" ? &measured : &warmup;
        usage = i + 1 >= argc || (arg != "--scale" && arg != "--seconds" && arg != "--warmup") ||
                !velmora::bench::parseNumber(argv[i + 1], arg == "--warmup" ? 0 : 0.1, 1000, *target);
    }
    if (usage)
    {
        std::fputs("usage: bench_rest_probe main|main-still|start|jobs|bank [--scale S] [--seconds N] "
                   "[--warmup N] [--whole-frames]\n",
                   stderr);
        return 2;
    }
    char folder[] = "/tmp/velmora-rest-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        return 1;
    const auto leave = [&](int status)
    {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        // Ending takes no part in what is measured.
        _exit(status);
    };
    Velmora::Play::PlayerOptions options{
        .scale = scale, .window = true, .saveFolder = folder, .screens = folder};
    std::unique_ptr<Velmora::Play::Player> player = Velmora::Play::Player::Start(GameScreens(), options);
    if (player == nullptr)
        leave(1);
    if (wholeFrames)
        player->GetProgram().GetView()->layer()->setDrawsDamageOnly(false);
    if (screen == "start")
    {
        if (!player->WaitFor(kStartSceneNode, 6000))
            leave(1);
        player->Step(120);
    }
    else
    {
        std::vector<std::string> screens;
        std::string date;
        Velmora::RootWidget* root = nullptr;
        if (!Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 0) ||
            (root = findRoot(player->GetScene())) == nullptr || root->GetComposition() == nullptr)
            leave(1);
        const std::shared_ptr<Velmora::FullVersion::GameContext> playThrough =
            root->GetComposition()->GetGameLauncher()->GetPlayThrough();
        if (playThrough == nullptr)
            leave(1);
        // Days stand still: nothing but the screen's own animation changes.
        playThrough->GetExecutor()->SetInterval(1e6f);
        Velmora::Game::IWelfare& welfare = *playThrough->GetGame()->welfare;
        const double health = screen == "main" ? 60.0 : 100.0;
        setWelfare(welfare, Velmora::Parameter::Type::Health, health);
        setWelfare(welfare, Velmora::Parameter::Type::Happiness, 100.0);
        if ((screen == "jobs" && !open(*player, *root, "JobSceneButton", Location::JobScene)) ||
            (screen == "bank" && !open(*player, *root, "DepositSceneButton", Location::DepositScene)) ||
            !Velmora::Play::CloseAlerts(*player))
            leave(1);
    }

    const double period = 1.0 / 60.0;
    double next = velmora::bench::clockSeconds(CLOCK_MONOTONIC);
    const double start = next + warmup;
    double cpuAtStart = 0;
    double wallAtStart = 0;
    double wall = 0;
    long frames = 0;
    bool counting = false;
    for (;;)
    {
        player->Step();
        const double now = velmora::bench::clockSeconds(CLOCK_MONOTONIC);
        if (!counting && now >= start)
        {
            counting = true;
            cpuAtStart = velmora::bench::processCpuSeconds();
            wallAtStart = now;
        }
        else if (counting)
        {
            ++frames;
            if (now - wallAtStart >= measured)
            {
                wall = now - wallAtStart;
                break;
            }
        }
        next += period;
        if (next < now)
            next = now;
        velmora::bench::sleepUntil(next);
    }
    std::printf("rest screen=%s%s scale=%g frames=%ld fps=%.1f cores_at_rest=%.3f\n", screen.c_str(),
                wholeFrames ? " whole-frames" : "", scale, frames, static_cast<double>(frames) / wall,
                (velmora::bench::processCpuSeconds() - cpuAtStart) / wall);
    std::fflush(stdout);
    leave(0);
}
