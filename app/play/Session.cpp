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
    if (!Visit(player, kLaunchLayerNode, frames, "01-launch", screens) ||
        !Visit(player, kStartSceneNode, frames, "02-start", screens))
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
