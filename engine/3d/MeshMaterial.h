#pragma once

#include <cstdint>

#include "engine/renderer/Material.h"

namespace kiln
{

// The material of a mesh, chosen by the engine from the mesh's vertex layout and lighting: a kind code
// and one template per kind (and skinned variant) over a built-in program. Meshes draw with clones; the
// templates are made together on the first request and live until the process ends. Main thread only.
class MeshMaterial : public Material
{
public:
    enum MaterialType : int
    {
        UNLIT = 0,
        UNLIT_NOTEX = 1,
        VERTEX_LIT = 2,
        DIFFUSE = 3,
        DIFFUSE_NOTEX = 4,
        BUMPED_DIFFUSE = 5,
        VERTEX_COLOR = 6,
        VERTEX_COLOR_NOTEX = 7,
    };

    // A new autoreleased clone of the kind's template (its skinned template when asked and the kind has
    // one); null for kind 2, a code outside 0 to 7, or a template whose program could not be built.
    [[nodiscard]] static MeshMaterial* createBuiltInMaterial(int kind, bool skinned);

    // Render state block, name, techniques (cloned, current by name) and kind; transparency, the 2D flag
    // and the primitive keep their defaults. Autoreleased.
    [[nodiscard]] MeshMaterial* clone() const override;

    int getMaterialType() const { return _materialType; }

private:
    MeshMaterial() = default;
    static bool createBuiltInTemplates();

    int _materialType = UNLIT;
};

} // namespace kiln
