/*
 * Finds and reads the tower file, then hands its text to Parse, so that a missing file and an
 * unreadable one both end in the same exception type.
 */
#include "engine/platform/FileUtils.h"
#include "game/Settings/TowerSettings.h"

#include <libfccp/csv.h>

#include <cerrno>

namespace Velmora::Settings
{

TowerSettings TowerSettings::Load(std::string_view fileName)
{
    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fileName);
    const bool found = !path.empty() && files->isFileExist(path);
    std::string text;
    kiln::ResizableBufferAdapter<std::string> buffer(&text);
    if (!found || files->readFileInto(path, &buffer) != kiln::FileUtils::ReadOk)
    {
        // The full path names the file, or the name asked for when the search found nothing.
        io::error::can_not_open_file error;
        // A string_view need not end in a null character, so the requested name is copied into a
        // temporary string that lives until the call is over.
        error.set_file_name(path.empty() ? std::string(fileName).c_str() : path.c_str());
        if (!found)
            error.set_errno(ENOENT);
        throw error;
    }
    return Parse(text, path);
}

TowerSettings::TowerSettings(BuiltIn) : TowerSettings(Load(kFileName)) {}

} // namespace Velmora::Settings
