#pragma once

#include "engine/math/Mat4.h"
#include "extensions/kilnstudio/armature/Datas.h"

namespace kilnstudio
{

// Conversions between armature poses and matrices. A pose's matrix maps the x axis to
// (scaleX cos skewY, scaleX sin skewY), the y axis to (scaleY sin skewX, scaleY cos skewX) and the origin to
// (x, y); skewX = -skewY = a is a rotation by -a. Stateless (no scratch values are kept between calls).
namespace ArmatureTransform
{
// The identity with the pose's 2D affine part.
void toMatrix(const BaseData& pose, kiln::Mat4& matrix);
// Position, skews and scales of the matrix's 2D part; the pose's other fields stay.
void fromMatrix(const kiln::Mat4& matrix, BaseData& pose);
// Position, skews and scales of the source added to the target's (scales are added, not multiplied).
void addTransform(BaseData& target, const BaseData& source);
void subtractTransform(BaseData& target, const BaseData& source);
// The pose re-expressed in the parent pose's space (the pose's transform followed by the inverse of the
// parent's); z order, extra turns and colour stay.
void relativeToParent(BaseData& pose, const BaseData& parent);
} // namespace ArmatureTransform

} // namespace kilnstudio
