/*
 * Builds a colour matrix from hue, saturation and value and hands it to a node's program state.
 * applyHsvShading switches the node to the HSV program and passes on to setHsvUniforms, which
 * calls hsvColorMatrix and writes the result. The matrices treat a colour as a row vector, so in
 * multiply(m, a) the transform m acts first and a second, and the chain in hsvColorMatrix reads in
 * order of application.
 */
#include "engine/2d/HsvShading.h"

#include <cmath>
#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"

namespace
{
constexpr kiln::Logger logger{"RENDERER"};
} // namespace

namespace kiln
{

namespace
{

using Matrix = std::array<float, 9>; // rows first

constexpr float kRootHalf = 0.70710677f;     // sqrt(1/2)
constexpr float kInvRoot3 = 0.57735026f;     // 1/sqrt(3)
constexpr float kRootTwoThirds = 0.8164966f; // sqrt(2/3)
constexpr float kLumaR = 0.3086f;
constexpr float kLumaG = 0.6094f;
constexpr float kLumaB = 0.082f;

Matrix multiply(const Matrix& m, const Matrix& a)
{
    Matrix product{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            product[row * 3 + column] =
                m[row * 3] * a[column] + m[row * 3 + 1] * a[3 + column] + m[row * 3 + 2] * a[6 + column];
    return product;
}

Matrix rotationX(float s, float c)
{
    return {1, 0, 0, 0, c, s, 0, -s, c};
}

Matrix rotationY(float s, float c)
{
    return {c, 0, -s, 0, 1, 0, s, 0, c};
}

Matrix rotationZ(float angle)
{
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    return {cs, sn, 0, -sn, cs, 0, 0, 0, 1};
}

Matrix shear(float x, float y)
{
    return {1, 0, x, 0, 1, y, 0, 0, 1};
}

} // namespace

std::array<float, 9> hsvColorMatrix(const Vec3& hsv)
{
    // Rotate the grey axis onto z, shear so luminance stays put, turn the hue about z, and undo both.
    Matrix m = rotationX(kRootHalf, kRootHalf);
    m = multiply(m, rotationY(-kInvRoot3, kRootTwoThirds));
    // Where the luminance weights land after the two rotations. lz is about 0.577, or 1/sqrt(3),
    // because the weights sum to 1, so the divisions below never meet zero. The shear makes z the
    // luminance over lz, which the turn about z leaves alone.
    const float lx = kLumaR * m[0] + kLumaG * m[3] + kLumaB * m[6];
    const float ly = kLumaR * m[1] + kLumaG * m[4] + kLumaB * m[7];
    const float lz = kLumaR * m[2] + kLumaG * m[5] + kLumaB * m[8];
    m = multiply(m, shear(lx / lz, ly / lz));
    m = multiply(m, rotationZ(hsv.x));
    m = multiply(m, shear(-lx / lz, -ly / lz));
    m = multiply(m, rotationY(kInvRoot3, kRootTwoThirds));
    m = multiply(m, rotationX(-kRootHalf, kRootHalf));

    const double sat = hsv.y;
    const double t = 1.0 - sat;
    const auto r = static_cast<float>(t * kLumaR);
    const auto g = static_cast<float>(t * kLumaG);
    const auto b = static_cast<float>(t * kLumaB);
    const auto s = static_cast<float>(sat);
    // Saturation 0 gives the three channels the same weighted sum, a grey of equal luminance; 1
    // makes t zero and this matrix the identity; above 1, t is negative and colours move away from
    // grey.
    m = multiply(m, {r + s, r, r, g, g + s, g, b, b, b + s});

    for (float& element : m)
        element *= hsv.z;
    return m;
}

void setHsvUniforms(Node* node, const Vec3& hsv, const Vec3& filterRgb)
{
    backend::ProgramState* state = node != nullptr ? node->getProgramState() : nullptr;
    KILN_CHECK_RETURN(state != nullptr, , logger, "setHsvUniforms: the node has no program state");
    const Matrix matrix = hsvColorMatrix(hsv);
    state->setUniform(state->getUniformLocation("u_mix_hsv"), matrix.data(), sizeof(matrix));
    const float filter[3] = {filterRgb.x, filterRgb.y, filterRgb.z};
    state->setUniform(state->getUniformLocation("u_filter_rgb"), filter, sizeof(filter));
    (void)state->updateBatchId(static_cast<std::uint32_t>(-1)); // the new id is the state's own
}

bool applyHsvShading(Node* node, const Vec3& hsv, const Vec3& filterRgb)
{
    if (node == nullptr)
        return false;
    // The switch comes first because the uniforms go into the program state the node holds
    // afterwards.
    node->setProgramStateByType(static_cast<std::uint32_t>(backend::ProgramType::HSV), nullptr);
    setHsvUniforms(node, hsv, filterRgb);
    return true;
}

} // namespace kiln
