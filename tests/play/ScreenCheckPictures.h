#pragma once

// The screen check's rules on the pictures of lists: a list is a scroll view (not a page view), its items
// the shown children of its container, an item's picture its largest plain sprite (a squarish one, not a
// stretched image, a label or a widget's own renderer). Two items of one list whose pictures have one
// outline (their shapes overlap by 90 % or more) are the same picture: faded or tinted, as rows out of
// reach are, they read alike. One frame shown by several items stands for one thing (the placeholder of
// what is not yet known), not for each of them. A picture whose outline stands out from what lies around
// it by less than 3:1 is lost on its card; that is the whole of a picture drawn in one colour, so a
// picture tinted black is judged by its outline too. The pictures' shapes are read from their textures'
// image files. Main thread only.

#include <functional>
#include <vector>

#include "engine/math/Rect.h"
#include "tests/play/ScreenCheck.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::Play::Check
{

// What the rest of the check knows of a node: whether it is drawn where a player sees it (not under a
// dialog, a cover or a shade), and the boxes on the scene of what is drawn over it (a header, a banner).
struct PictureSight
{
    std::function<bool(const kiln::Node*)> onTop;
    std::function<std::vector<kiln::Rect>(const kiln::Node*)> drawnOver;
};

// Kinds SamePicture and LowIconContrast (the latter with pixels and redraw) over the items of the lists
// whose pictures are on top; the outline is read where nothing is drawn over it. Pictures hidden for the
// contrast are shown again before it returns.
std::vector<Finding> CheckListPictures(const Frame& frame, const PictureSight& sight);

} // namespace Velmora::Play::Check
