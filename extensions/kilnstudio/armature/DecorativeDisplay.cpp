/*
 * Creates an empty display and hands its reference to the autorelease pool, so callers retain it
 * to keep it.
 */
#include "extensions/kilnstudio/armature/DecorativeDisplay.h"

namespace kilnstudio
{

DecorativeDisplay* DecorativeDisplay::create()
{
    auto display = kiln::RefPtr<DecorativeDisplay>::adopt(new DecorativeDisplay());
    display->init();
    display->autorelease();
    return display.release();
}

} // namespace kilnstudio
