/*
 * Passes the command line to runEngineWindow, whose result becomes the exit status.
 */
#include "app/window/EngineWindow.h"

int main(int argc, char** argv)
{
    return runEngineWindow(argc, argv);
}
