#include "engine/platform/FileUtils.h"
#include "game/Settings/TowerSettings.h"

namespace Velmora::Settings
{

TowerSettings TowerSettings::Load(std::string_view fileName)
{
    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fileName);
    const std::string text = path.empty() ? std::string() : files->getStringFromFile(path);
    // The full path names the file in messages; the name asked for when it was not found.
    return Parse(text, path.empty() ? std::string(fileName) : files->fullPathForFilename(fileName));
}

TowerSettings::TowerSettings(BuiltIn) : TowerSettings(Load(kFileName)) {}

} // namespace Velmora::Settings
