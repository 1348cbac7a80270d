#pragma once

#include <string>
#include <string_view>

// The application's resource bundle, its user-documents folder and its caches folder on Linux.
//
// The bundle is a folder: set with `setResourceRoot`, else the environment variable
// VELMORA_RESOURCE_ROOT, else "Resources" in the current folder. The documents (writable) folder is
// set with `setDocumentsDirectory`, else VELMORA_WRITABLE_PATH, else $XDG_DATA_HOME/velmora, else
// $HOME/.local/share/velmora, else "UserData" in the current folder. The caches folder (what can be
// made again, never backed up) is set with `setCachesDirectory`, else VELMORA_CACHE_PATH, else
// $XDG_CACHE_HOME/velmora, else $HOME/.cache/velmora, else "Caches" in the current folder. All are
// returned as absolute paths without a trailing "/".
namespace platform::filesystem
{

std::string resourceRoot();
// An empty path goes back to the environment's choice.
void setResourceRoot(std::string_view path);

// The writable folder, created (with its parents) when it is missing.
std::string documentsDirectory();
void setDocumentsDirectory(std::string_view path);

// The caches folder, created (with its parents) when it is missing.
std::string cachesDirectory();
void setCachesDirectory(std::string_view path);

// True when something exists at the path; `isDirectory` (optional) tells whether it is a folder.
bool fileExistsAtPath(std::string_view path, bool* isDirectory = nullptr);

// The full path of a resource inside the bundle (`directory` relative to the bundle's root, empty for
// the root; `type` an extension without the dot, or empty), or an empty string when there is none.
std::string pathForResource(std::string_view name, std::string_view type, std::string_view directory);

// Creates the folder and any missing parents; true when it exists afterwards.
bool createDirectoryAtPath(std::string_view path);

} // namespace platform::filesystem
