/*
 * Keeps a global order and a function, and runs the function on execute if one is set.
 */
#include "engine/renderer/CallbackCommand.h"

namespace kiln
{

void CallbackCommand::init(float globalOrder)
{
    _globalOrder = globalOrder;
}

void CallbackCommand::execute()
{
    if (func)
        func();
}

} // namespace kiln
