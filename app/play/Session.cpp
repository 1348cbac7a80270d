#include "app/play/Session.h"

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "engine/base/Log.h"

namespace Velmora::Play
{
namespace
{
bool Visit(Player& player, const char* node, int frames, const char* screen,
           std::vector<std::string>* screens)
{
    if (!player.WaitFor(node, frames))
        return false;
    std::string path = player.Screenshot(screen);
    if (path.empty())
        return false;
    screens->push_back(std::move(path));
    return true;
}
} // namespace

bool PlayFirstVisits(Player& player, std::vector<std::string>* screens, int frames)
{
    // The launch layer goes once its two loads end, which can be within the first frame: it is visited
    // when it is still up by the time a frame has been drawn, else the session goes on to the start.
    if (!player.StepUntil(
            [&]
            { return player.Find(kLaunchLayerNode) != nullptr || player.Find(kStartSceneNode) != nullptr; },
            frames))
    {
        kiln::log("PLAY: neither the launch layer nor the start scene is shown after {} frames", frames);
        return false;
    }
    if (player.Find(kLaunchLayerNode) != nullptr &&
        !Visit(player, kLaunchLayerNode, frames, "01-launch", screens))
        return false;
    if (!Visit(player, kStartSceneNode, frames, "02-start", screens))
        return false;
    player.Back();
    if (player.Find(kStartSceneNode) == nullptr)
    {
        kiln::log("PLAY: the back key on the start scene left it");
        return false;
    }
    return true;
}

} // namespace Velmora::Play
