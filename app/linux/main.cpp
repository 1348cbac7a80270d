#include <cstdio>
#include <string>
#include <variant>

#include "app/linux/Program.h"
#include "app/linux/ProgramOptions.h"
#include "app/linux/Screens.h"

int main(int argc, char** argv)
{
    const auto parsed = ParseProgramOptions(argc, argv);
    if (const std::string* error = std::get_if<std::string>(&parsed))
    {
        std::fprintf(stderr, "velmora: %s\n%s", error->c_str(), kProgramUsage);
        return 2;
    }
    const ProgramOptions& options = std::get<ProgramOptions>(parsed);
    if (options.help)
    {
        std::fputs(kProgramUsage, stdout);
        return 0;
    }
    return RunProgram(options, GameScreens());
}
