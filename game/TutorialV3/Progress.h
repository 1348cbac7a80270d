#pragma once

#include "game/TutorialProgress.h"

namespace Velmora::TutorialV3
{

// The tutorial's progress.
class Progress : public TutorialProgress
{
};

} // namespace Velmora::TutorialV3
