#pragma once

#include <array>

#include "engine/math/Vec3.h"

namespace kiln
{

class Node;

// Hue, saturation and value shading of a node: the node draws with the built-in HSV program, whose
// "u_mix_hsv" colour matrix is built from (hue in radians, saturation factor, value factor) and whose
// "u_filter_rgb" multiplies the result. Nodes shaded differently never batch together. Main thread only.

// False for a null node; otherwise switches the node to the HSV program and sets the uniforms.
bool applyHsvShading(Node* node, const Vec3& hsv, const Vec3& filterRgb);
// Writes the matrix and the filter into the node's program state and recomputes its batch id.
void setHsvUniforms(Node* node, const Vec3& hsv, const Vec3& filterRgb);
// The 3 x 3 colour matrix, rows first. Hue 0, saturation 1 and value 1 give the identity; the hue
// rotation keeps each colour's luminance.
std::array<float, 9> hsvColorMatrix(const Vec3& hsv);

} // namespace kiln
