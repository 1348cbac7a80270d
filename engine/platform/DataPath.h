#pragma once

#include <string>
#include <string_view>

namespace kiln
{

// The path of a file that a data file names (a sprite sheet, an atlas image), joined to the folder of the
// data file, with "." and ".." steps folded. Names from data files are not trusted: an absolute name is
// refused, and so is a name whose ".." steps climb out of the resource root (for a relative folder, which
// is relative to that root) or out of the folder itself (for an absolute folder, whose root is unknown
// here). A refusal, an empty name and a name ending in a folder step ("", "." or "..") give an empty
// result; the caller says why. The folder ends in '/' or is empty.
std::string joinDataPath(std::string_view folder, std::string_view name);

// The folder part of a path: up to and including its last '/', or empty without one.
std::string_view folderOf(std::string_view path);

} // namespace kiln
