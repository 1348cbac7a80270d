#pragma once

// What the items screen hands each cell and dialog it builds while the main tutorial runs: the tutorial's
// installer provides it, and nothing without a running tutorial.

#include <functional>
#include <string>

namespace kiln
{
class Node;
} // namespace kiln

namespace Velmora::TutorialV3
{

struct ItemInserter
{
    // Tags the node with the item's id, where the tutorial's item stages look it up.
    std::function<void(kiln::Node*, std::string)> insert;
};

} // namespace Velmora::TutorialV3
