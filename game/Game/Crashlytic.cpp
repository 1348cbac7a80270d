/*
 * Defines the one no-op breadcrumb sink and lends it out by reference.
 */
#include "game/Game/Crashlytic.h"

namespace Velmora::Test
{

namespace
{
constinit Crashlytic s_instance;
}

ICrashlytic& Crashlytic::Instance()
{
    return s_instance;
}

} // namespace Velmora::Test
