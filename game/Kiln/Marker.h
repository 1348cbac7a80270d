#pragma once

// Marker names on nodes, so that tutorials and hints find a node of a screen they did not build, and the
// searches for marked nodes. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "framework/Kiln/Component.h"

namespace kiln
{
class Node;
}

namespace Velmora::Kiln
{

// Tags its node with a multiset of names, sorted byte-wise once at construction. It takes part in neither
// the load nor the layout pass.
class Marker : public QethGames::Kiln::Component<Marker>
{
public:
    // Autoreleased; null when allocation or init fails. The names are taken over.
    [[nodiscard]] static Marker* Create(std::vector<std::string> names);

    const std::vector<std::string>& GetNames() const { return names_; }
    // Whether every wanted name (sorted byte-wise, duplicates counted) is among the marker's names.
    bool Matches(const std::vector<std::string_view>& sortedWanted) const;

private:
    explicit Marker(std::vector<std::string> names);

    std::vector<std::string> names_;
};

// The first node, the root included and then depth first with each node before its children, whose marker
// holds all the wanted names; null when none (borrowed). An empty list matches any marker.
kiln::Node* FindMarkedNode(kiln::Node* root, const std::vector<std::string_view>& names);
// Appends every such node to the list in the same order; the list's earlier contents stay.
void FindMarkedNodes(kiln::Node* root, const std::vector<std::string_view>& names,
                     std::vector<kiln::Node*>& result);

} // namespace Velmora::Kiln
