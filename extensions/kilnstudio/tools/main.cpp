// Converts one XML scene file of the editor into a ".ksb" layout document.
#include <iostream>
#include <string_view>
#include <vector>

#include "extensions/kilnstudio/tools/XmlSceneTool.h"

int main(int argc, char** argv)
{
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return kilnstudio::tools::runXmlSceneTool(arguments, std::cout, std::cerr);
}
