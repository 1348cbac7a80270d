#include "app/window/EngineWindow.h"

int main()
{
    return runEngineWindow();
}
