/*
 * Finds nodes in a tree by the names their Marker component holds; a node matches when its marker
 * has all the wanted names. Markers sort their names when made and each search sorts the wanted
 * ones once, so that a test is one linear pass over two sorted lists. Both searches share one
 * walk, which visits a parent before its children, and differ in whether they stop at the first
 * match.
 */
#include "game/Kiln/Marker.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/2d/Node.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{
namespace
{

// std::string_view orders as unsigned bytes, a prefix first: the byte-wise order of marker names.
std::vector<std::string_view> Sorted(const std::vector<std::string_view>& names)
{
    std::vector<std::string_view> sorted(names);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

const Marker* MarkerOf(const kiln::Node* node)
{
    kiln::Component* component = node->getComponent(Marker::Key());
    return component != nullptr ? dynamic_cast<const Marker*>(component) : nullptr;
}

bool IsMarked(const kiln::Node* node, const std::vector<std::string_view>& sortedWanted)
{
    const Marker* marker = MarkerOf(node);
    return marker != nullptr && marker->Matches(sortedWanted);
}

// Pre-order walk; the visitor returns true to stop.
template <class Visit> bool Walk(kiln::Node* node, Visit& visit)
{
    if (visit(node))
        return true;
    for (kiln::Node* child : node->getChildren())
    {
        if (Walk(child, visit))
            return true;
    }
    return false;
}

} // namespace

Marker::Marker(std::vector<std::string> names) : names_(std::move(names))
{
    // Matches needs this order, which must stay the same as the one Sorted gives the wanted names.
    std::sort(names_.begin(), names_.end(),
              [](const std::string& a, const std::string& b) { return std::string_view(a) < b; });
}

Marker* Marker::Create(std::vector<std::string> names)
{
    return Initialized(new (std::nothrow) Marker(std::move(names)));
}

// Needs the wanted names sorted. An empty list matches any marker, and a name wanted twice must
// also be held twice.
bool Marker::Matches(const std::vector<std::string_view>& sortedWanted) const
{
    return std::includes(names_.begin(), names_.end(), sortedWanted.begin(), sortedWanted.end(),
                         [](std::string_view a, std::string_view b) { return a < b; });
}

kiln::Node* FindMarkedNode(kiln::Node* root, const std::vector<std::string_view>& names)
{
    if (root == nullptr)
        return nullptr;
    const std::vector<std::string_view> wanted = Sorted(names);
    kiln::Node* found = nullptr;
    auto visit = [&](kiln::Node* node)
    {
        if (!IsMarked(node, wanted))
            return false;
        found = node;
        return true;
    };
    (void)Walk(root, visit);
    return found;
}

// Matches are appended in walk order; what the result already holds is kept.
void FindMarkedNodes(kiln::Node* root, const std::vector<std::string_view>& names,
                     std::vector<kiln::Node*>& result)
{
    if (root == nullptr)
        return;
    const std::vector<std::string_view> wanted = Sorted(names);
    auto visit = [&](kiln::Node* node)
    {
        if (IsMarked(node, wanted))
            result.push_back(node);
        return false;
    };
    (void)Walk(root, visit);
}

} // namespace Velmora::Kiln
