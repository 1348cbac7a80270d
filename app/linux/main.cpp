/*
 * Turns the command line into an exit status: 2 when it is refused, 0 for help, 1 when a service
 * is missing, otherwise RunProgram's own result. The resource root is settled before RunProgram
 * starts, and help or a refusal returns without touching it.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "app/linux/Program.h"
#include "app/linux/ProgramOptions.h"
#include "app/linux/Screens.h"
#include "engine/base/Log.h"
#include "game/FullVersion/Install.h"
#include "platform/filesystem/Bundle.h"

namespace
{
constexpr kiln::Logger logger{"APP"};

// Without VELMORA_RESOURCE_ROOT the bundle is the "Resources" folder beside the program, where the build
// puts it.
void FindBundleBesideProgram()
{
    const char* configured = std::getenv("VELMORA_RESOURCE_ROOT");
    // A variable set to an empty string counts as unset.
    if (configured != nullptr && *configured != '\0')
        return;
    std::error_code error;
    // The link names the running executable, so the working directory does not matter. Failure
    // comes back in the error code instead of as an exception, which main's try block would not
    // cover here.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    const std::filesystem::path bundle = program.parent_path() / "Resources";
    // With no such folder the resource root stays as it was.
    if (std::filesystem::is_directory(bundle, error))
        platform::filesystem::setResourceRoot(bundle.string());
}
} // namespace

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
    FindBundleBesideProgram();
    try
    {
        return RunProgram(options, GameScreens());
    }
    catch (const Velmora::FullVersion::MissingService& missing)
    {
        logger.error(missing.what());
        return 1;
    }
}
