#pragma once

// A node reference that turns null once the node is destroyed.

#include "game/Tutorial/NodeHandle.h"

#include "engine/2d/Node.h"

namespace Velmora::TutorialV3
{

using WeakNode = Tutorial::NodeHandle<kiln::Node>;

} // namespace Velmora::TutorialV3
