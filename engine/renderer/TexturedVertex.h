#pragma once

#include "engine/base/Color.h"
#include "engine/math/Vec3.h"

namespace kiln
{

// A texture coordinate: u across, v down the texture, both 0..1.
struct Tex2F
{
    float u = 0.0f;
    float v = 0.0f;
};

// The 24-byte vertex sprites draw: position, colour, texture coordinate (the GPU layout a_position at
// byte 0, a_color at 12, a_texCoord at 16).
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
static_assert(sizeof(TexturedQuad) == 96, "four vertices, no padding");

} // namespace kiln
