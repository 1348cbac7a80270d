#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/math/Mat3.h"
#include "engine/math/Mat4.h"
#include "engine/math/MathBase.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
