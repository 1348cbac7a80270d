#pragma once

#include <filesystem>
#include <string>

namespace Velmora::Bundle
{

// The whole file; throws a BundleError when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// Writes the bytes to a file through a temporary beside it (so a reader never sees half a file), making
// the folder first; throws a BundleError on failure.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace Velmora::Bundle
