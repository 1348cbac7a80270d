#include "extensions/kilnstudio/armature/TransformHelp.h"

#include <cmath>

#include "engine/math/AffineTransform.h"

namespace kilnstudio::ArmatureTransform
{

namespace
{
constexpr float kHalfPi = 1.5707964f;

kiln::AffineTransform affineOf(const BaseData& pose)
{
    kiln::Mat4 m;
    toMatrix(pose, m);
    return kiln::AffineTransform{m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

// The pose of an affine transform's columns (a, b) and (c, d) with translation (tx, ty).
void poseOf(float a, float b, float c, float d, float tx, float ty, BaseData& pose)
{
    // The images of (0, 1) and (1, 0) without the translation are the transform's two columns.
    pose.skewX = -(std::atan2(d, c) - kHalfPi);
    pose.skewY = std::atan2(b, a);
    pose.scaleX = std::sqrt(a * a + b * b);
    pose.scaleY = std::sqrt(c * c + d * d);
    pose.x = tx;
    pose.y = ty;
}
} // namespace

void toMatrix(const BaseData& pose, kiln::Mat4& matrix)
{
    matrix.setIdentity();
    if (pose.skewX == -pose.skewY)
    {
        const double sine = std::sin(pose.skewX);
        const double cosine = std::cos(pose.skewX);
        matrix.m[0] = static_cast<float>(pose.scaleX * cosine);
        matrix.m[1] = static_cast<float>(pose.scaleX * -sine);
        matrix.m[4] = static_cast<float>(pose.scaleY * sine);
        matrix.m[5] = static_cast<float>(pose.scaleY * cosine);
    }
    else
    {
        matrix.m[0] = pose.scaleX * std::cos(pose.skewY);
        matrix.m[1] = pose.scaleX * std::sin(pose.skewY);
        matrix.m[4] = pose.scaleY * std::sin(pose.skewX);
        matrix.m[5] = pose.scaleY * std::cos(pose.skewX);
    }
    matrix.m[12] = pose.x;
    matrix.m[13] = pose.y;
}

void fromMatrix(const kiln::Mat4& matrix, BaseData& pose)
{
    const float* m = matrix.m;
    poseOf(m[0], m[1], m[4], m[5], m[12], m[13], pose);
}

void addTransform(BaseData& target, const BaseData& source)
{
    target.x += source.x;
    target.y += source.y;
    target.skewX += source.skewX;
    target.skewY += source.skewY;
    target.scaleX += source.scaleX;
    target.scaleY += source.scaleY;
}

void subtractTransform(BaseData& target, const BaseData& source)
{
    target.x -= source.x;
    target.y -= source.y;
    target.skewX -= source.skewX;
    target.skewY -= source.skewY;
    target.scaleX -= source.scaleX;
    target.scaleY -= source.scaleY;
}

void relativeToParent(BaseData& pose, const BaseData& parent)
{
    const kiln::AffineTransform own = affineOf(pose);
    const kiln::AffineTransform inverse = kiln::AffineTransformInvert(affineOf(parent));
    const kiln::AffineTransform relative = kiln::AffineTransformConcat(own, inverse);
    poseOf(relative.a, relative.b, relative.c, relative.d, relative.tx, relative.ty, pose);
}

} // namespace kilnstudio::ArmatureTransform
