#pragma once

#include <string_view>

#include "engine/math/Vec2.h"

namespace kiln
{
class Node;
}

namespace QethGames::Kiln
{

// A source of laid-out node trees from layout files. Each operation returns the root, autoreleased (the
// caller adds it to a parent or retains it before the frame ends), or null when the file gives nothing.
class INodeLoader
{
public:
    virtual ~INodeLoader() = default;

    // The root sized to `size` before the layout pass.
    [[nodiscard]] virtual kiln::Node* Create(std::string_view path, kiln::Vec2 size) const = 0;
    // The root given `width` and the height the file stores, before the layout pass.
    [[nodiscard]] virtual kiln::Node* Create(std::string_view path, float width) const = 0;
    // The root at the size the file stores.
    [[nodiscard]] virtual kiln::Node* Create(std::string_view path) const = 0;
};

} // namespace QethGames::Kiln
