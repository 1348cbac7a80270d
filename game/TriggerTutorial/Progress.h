#pragma once

#include "game/TutorialProgress.h"

namespace Velmora::TriggerTutorial
{

// The tutorial's progress.
class Progress : public TutorialProgress
{
};

} // namespace Velmora::TriggerTutorial
