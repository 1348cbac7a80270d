#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/bundle/Canvas.h"

namespace Velmora::Bundle
{

// One picture of a sprite sheet under its frame name.
struct SheetFrame
{
    std::string name;
    Canvas picture;
};

// Where a frame landed in the sheet's texture, in pixels: the part of its picture the sheet keeps, and
// where that part lies in the whole picture (all of it when the frame is not trimmed).
struct Placement
{
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int sourceWidth = 0, sourceHeight = 0, left = 0, top = 0;
};

// Whether the sheet keeps only what is not transparent of each picture.
enum class Trim
{
    None,
    // The box of the picture's pixels that are not wholly transparent, with a transparent pixel kept
    // around it so that filtering at its edge reads what it read in the whole picture. The frame cache
    // draws the kept part where it lay: sprites keep the picture's size and draw fewer pixels.
    TransparentMargins,
};

// Packs the frames into one texture (tallest first, each at the lowest place it fits, 2 pixels apart, each
// frame's edge pixels repeated into the gap so that filtering never reads a neighbour) and writes it as
// "<sheet>.png" with its property-list description "<sheet>.plist" (the sprite-frame cache's format 2) into
// the folder. Frame names must be unique (throws otherwise). Returns the placements in frame order.
std::vector<Placement> writeSheet(const std::filesystem::path& folder, const std::string& sheet,
                                  const std::vector<SheetFrame>& frames, Trim trim = Trim::None);

// The property-list text of a sheet (exposed for tests).
std::string sheetPropertyList(const std::string& textureFileName, int width, int height,
                              const std::vector<Placement>& placements);

} // namespace Velmora::Bundle
