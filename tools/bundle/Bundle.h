#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/bundle/IconCatalogue.h"

namespace Velmora::Bundle
{

struct BundleOptions
{
    std::filesystem::path source; // the repository's "resources" folder
    std::filesystem::path output; // the bundle: "build/<preset>/Resources"
    std::filesystem::path cache;  // what the last run wrote and from which inputs
    std::filesystem::path emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    std::filesystem::path soundTheme = "/usr/share/sounds/freedesktop/stereo";
    int jobs = 3;
    // The identifiers whose icons the icon sheets hold: every one of the content tables.
    std::vector<IconEntry> icons = IconEntries();
};

struct BundleReport
{
    int written = 0; // pieces made again because an input changed
    int kept = 0;    // pieces whose inputs had not changed
    int removed = 0; // files of pieces that are no longer in the tables
};

// The density folders of the art: name and pixels per design point.
struct Density
{
    const char* folder;
    float scale;
};
inline constexpr Density kDensities[] = {{"2x", 1.0f}, {"3x", 1.5f}};

// Builds the bundle from the sources (everything but the scenes, which the layout converter turns into
// ".ksb" documents): the art kit's sheets and pictures and the icon sheets at both densities, the fonts,
// the sounds, and copies of the texts, the tower table and the configuration. A piece whose inputs (its
// table rows, the style, the Debian files it reads and this program itself) are those of the last run is
// kept as it is. Throws a BundleError on the first fault of the sources or the machine.
BundleReport buildBundle(const BundleOptions& options);

// The program: `--source DIR --output DIR --cache DIR [--jobs N]`; 0 when the bundle is built, 1 when
// it cannot be (the reason is logged), 2 on bad arguments.
int runBundleTool(const std::vector<std::string>& arguments);

} // namespace Velmora::Bundle
