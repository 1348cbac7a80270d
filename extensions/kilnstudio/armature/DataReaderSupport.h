#pragma once

// What the three decoders of armature files share.

#include <string>
#include <string_view>

#include "extensions/kilnstudio/armature/DataReaderHelper.h"

namespace kilnstudio::data_reader
{

// The version thresholds of the JSON and binary forms.
inline constexpr float VersionFrameIndex = 0.3f;     // frames carry "fi"; earlier ones "dr"
inline constexpr float VersionUnwrappedSkews = 1.0f; // earlier tracks get their skews unwrapped
inline constexpr float VersionColorKey = 1.1f;       // colours under "color"

// Loads one "config_file_path" entry: the sheet named like the entry with ".plist" and its image with
// ".png", both in the file's folder. With `checkFiles` (the JSON form) an entry whose files are missing,
// or whose property list describes a particle system, is skipped. Names the folder rule refuses are
// logged and skipped.
void loadSpriteSheet(std::string_view entry, const DataReaderHelper::DataInfo& dataInfo, bool checkFiles);

// The path a file names, in the file's folder; empty (logged) when refused.
std::string pathInFileFolder(std::string_view name, const DataReaderHelper::DataInfo& dataInfo);

} // namespace kilnstudio::data_reader
