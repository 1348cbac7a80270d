#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/math/Vec3.h"
#include "engine/renderer/TexturedVertex.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

// A triangle list over borrowed arrays.
struct Triangles
{
    TexturedVertex* verts = nullptr;
    unsigned short* indices = nullptr;
    std::uint32_t vertCount = 0;
    std::uint32_t indexCount = 0;
};

// A source and a destination blend factor, used for colour and alpha alike.
struct BlendFunc
{
    backend::BlendFactor src = backend::BlendFactor::ONE;
    backend::BlendFactor dst = backend::BlendFactor::ZERO;

    friend bool operator==(const BlendFunc&, const BlendFunc&) = default;
};

} // namespace kiln
