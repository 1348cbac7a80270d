/*
 * Runs the conversion as one straight pass: the arguments are sorted into an option and file
 * names, the scene is read whole into memory, the shared converter turns it into bytes, and these
 * are written out. A step that fails prints a message and ends the run with its status, so the
 * target path is touched only after a conversion that gave bytes. The 3D readers are registered
 * before the converter is used.
 */
#include "extensions/kilnstudio/tools/XmlSceneTool.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/reader3d/Readers3D.h"

namespace kilnstudio::tools
{

namespace
{
constexpr std::string_view USAGE =
    "usage: kiln_studio_xml2ksb [--marked-sub-images-as-files] <scene.xml> [<layout.ksb>]";

// Binary mode hands the bytes on unchanged. An empty file counts as read and gives empty text.
bool readFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Written to a temporary file beside the target and renamed over it: a failed write leaves no half file.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a full disk may show only now; the stream is
        // therefore tested after it.
        file.close();
        if (!file)
        {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
} // namespace

std::string layoutFileNameFor(std::string_view sceneFile)
{
    // A dot counts only after the last slash: "a.b/Main" has its dot at 1 and its slash at 3, so
    // it becomes "a.b/Main.ksb" and the folder name stays whole.
    const std::size_t slash = sceneFile.find_last_of('/');
    const std::size_t dot = sceneFile.rfind('.');
    const bool hasExtension =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return std::string(hasExtension ? sceneFile.substr(0, dot) : sceneFile) + ".ksb";
}

int runXmlSceneTool(const std::vector<std::string_view>& arguments, std::ostream& out, std::ostream& err)
{
    // Scenes with 3D nodes, meshes, cameras and lights convert too.
    register3DReaders();
    bool markedSubImagesAsFiles = false;
    std::vector<std::string_view> files;
    for (std::string_view argument : arguments)
    {
        // Options may stand before, between or after the files, and a lone "-" is taken as a file
        // name.
        if (argument == "--marked-sub-images-as-files")
            markedSubImagesAsFiles = true;
        else if (argument.starts_with("-") && argument.size() > 1)
        {
            err << "unknown option " << argument << "\n" << USAGE << "\n";
            return 2;
        }
        else
            files.push_back(argument);
    }
    if (files.empty() || files.size() > 2)
    {
        err << USAGE << "\n";
        return 2;
    }
    const std::string scenePath(files[0]);
    const std::string layoutPath = files.size() == 2 ? std::string(files[1]) : layoutFileNameFor(scenePath);

    std::string text;
    if (!readFile(scenePath, text))
    {
        err << "cannot read " << scenePath << "\n";
        return 1;
    }
    XmlLayoutConverter* converter = XmlLayoutConverter::getInstance();
    // Set in both cases, as the converter is a shared instance that keeps its setting.
    converter->setMarkedSubImagesAsFiles(markedSubImagesAsFiles);
    const std::vector<std::uint8_t> bytes = converter->convertScene(text, scenePath);
    if (bytes.empty())
    {
        err << "cannot convert " << scenePath << "\n";
        return 1;
    }
    if (!writeFile(layoutPath, bytes))
    {
        err << "cannot write " << layoutPath << "\n";
        return 1;
    }
    out << scenePath << " -> " << layoutPath << " (" << bytes.size() << " bytes)\n";
    return 0;
}

} // namespace kilnstudio::tools
