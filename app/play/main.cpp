// velmora_play [SCREENS]: the scripted session of a first start, headless on the phone's surface, with a
// save folder of its own; a PNG of every screen visited goes to SCREENS (default "screens").

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"

int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && argv[1][0] == '-'))
    {
        std::fputs("usage: velmora_play [SCREENS]\n", stderr);
        return 2;
    }
    const std::string screens = argc == 2 ? argv[1] : "screens";
    char folder[] = "/tmp/velmora-play-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
    {
        std::perror("velmora_play: no save folder");
        return 1;
    }
    std::vector<std::string> written;
    bool played = false;
    {
        std::unique_ptr<Velmora::Play::Player> player =
            Velmora::Play::Player::Start(GameScreens(), {.saveFolder = folder, .screens = screens});
        played = player != nullptr && Velmora::Play::PlayFirstVisits(*player, &written);
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    for (const std::string& path : written)
        std::printf("velmora_play: %s\n", path.c_str());
    if (!played)
    {
        std::fputs("velmora_play: the session stopped early (the log says where)\n", stderr);
        return 1;
    }
    std::printf("velmora_play: %zu screens in %s\n", written.size(),
                std::filesystem::absolute(screens).string().c_str());
    return 0;
}
