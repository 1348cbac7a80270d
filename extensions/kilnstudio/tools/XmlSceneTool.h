#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kilnstudio::tools
{

// The converter program: `[--marked-sub-images-as-files] <scene.xml> [<layout.ksb>]`. Reads the XML scene
// file, converts it (XmlLayoutConverter::convertScene) and writes the ".ksb" document, by default beside
// the scene with its extension replaced by ".ksb". Reports to `out` and `err`; returns the exit status:
// 0 written, 1 the scene could not be read, converted or written, 2 wrong arguments.
int runXmlSceneTool(const std::vector<std::string_view>& arguments, std::ostream& out, std::ostream& err);

// The default output name: everything from the last dot of the file name on replaced by ".ksb".
std::string layoutFileNameFor(std::string_view sceneFile);

} // namespace kilnstudio::tools
