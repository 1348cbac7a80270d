// Builds the game's resource bundle from the repository's "resources" folder.
#include <string>
#include <vector>

#include "tools/bundle/Bundle.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return Velmora::Bundle::runBundleTool(arguments);
}
