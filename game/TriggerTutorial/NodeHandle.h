#pragma once

#include "game/Tutorial/NodeHandle.h"

namespace Velmora::TriggerTutorial
{

using Tutorial::NodeHandle;

} // namespace Velmora::TriggerTutorial
