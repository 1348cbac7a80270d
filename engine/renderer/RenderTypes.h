#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/math/Vec3.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

// A texture coordinate: u across, v down the texture, both 0..1.
struct Tex2F
{
    float u = 0.0f;
    float v = 0.0f;
};

// The 24-byte vertex sprites draw and the renderer batches: position, colour, texture coordinate (the GPU
// layout a_position at byte 0, a_color at 12, a_texCoord at 16).
struct TexturedVertex
{
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};
static_assert(sizeof(TexturedVertex) == 24, "the GPU layout of sprite vertices");

// Four vertices: top-left, bottom-left, top-right, bottom-right; triangles (0, 1, 2) and (3, 2, 1).
struct TexturedQuad
{
    TexturedVertex tl;
    TexturedVertex bl;
    TexturedVertex tr;
    TexturedVertex br;
};
static_assert(sizeof(TexturedQuad) == 96, "four sprite vertices");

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
