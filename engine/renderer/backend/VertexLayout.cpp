/*
 * Keeps attributes by name, so setting a name again replaces its whole entry.
 */
#include "engine/renderer/backend/VertexLayout.h"

namespace kiln::backend
{

void VertexLayout::setAttribute(const std::string& name, int location, VertexFormat format,
                                std::size_t offset, bool normalized)
{
    // Past this point the cast would turn -1 into a huge location.
    if (location < 0)
        return;
    _attributes[name] = {name, format, offset, static_cast<std::size_t>(location), normalized};
}

} // namespace kiln::backend
