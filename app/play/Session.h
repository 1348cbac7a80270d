#pragma once

#include <string>
#include <vector>

namespace Velmora::Play
{

class Player;

// The scripted session of a first start: the launch layer (when it is still up once a frame is drawn:
// it goes as soon as its two loads end), then the start scene, then the back key on it (the start scene
// stays). A PNG of each screen visited goes to the player's screens folder; the
// paths written are appended to `screens`. Each screen may take `frames` frames to come. False (logged)
// at the first visit that fails.
[[nodiscard]] bool PlayFirstVisits(Player& player, std::vector<std::string>* screens, int frames = 600);

} // namespace Velmora::Play
