// Node geometry: the setters and their dirty flags, the node-to-parent matrix rebuilt lazily, the
// conversions between node and world space, and the visit that walks the tree in drawing order under
// camera masks. Main thread only; the matrix caches are not protected.

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/2d/Camera.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/Prefetch.h"
#include "engine/base/Touch.h"

namespace kiln
{

namespace
{

// The rotation and skew fields hold degrees; the matrix code converts them at each use, and
// updateRotation3D converts back.
constexpr float DEGREES_TO_RADIANS = 3.14159265358979323846f / 180.0f;
constexpr float RADIANS_TO_DEGREES = 180.0f / 3.14159265358979323846f;

} // namespace

// ---- Setters ------------------------------------------------------------------------------------------

void Node::setPosition(float x, float y)
{
    // Exact comparison on purpose of the cache: an unchanged position keeps the built matrix,
    // while a NaN compares unequal and so marks the node dirty on each call.
    if (_position.x == x && _position.y == y)
    {
        return;
    }
    _position.set(x, y);
    markTransformDirty();
    // An explicit position ends the normalized one; otherwise processParentFlags could overwrite
    // it from the parent's size on a later visit.
    _usingNormalizedPosition = false;
}

// Either pointer may be null when the caller wants one coordinate only.
void Node::getPosition(float* x, float* y) const
{
    if (x != nullptr)
    {
        *x = _position.x;
    }
    if (y != nullptr)
    {
        *y = _position.y;
    }
}

void Node::setPositionZ(float z)
{
    if (_positionZ == z)
    {
        return;
    }
    _positionZ = z;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& position)
{
    setPositionZ(position.z);
    setPosition(position.x, position.y);
}

// Records the fraction only. _position keeps its old value until processParentFlags multiplies the
// fraction by the parent's content size during a visit: (0.5, 0.5) in a parent of 200 x 100
// becomes (100, 50).
void Node::setPositionNormalized(const Vec2& position)
{
    if (_normalizedPosition.equals(position))
    {
        return;
    }
    _normalizedPosition = position;
    _usingNormalizedPosition = true;
    _normalizedPositionDirty = true;
    markTransformDirty();
}

void Node::setSkewX(float skewX)
{
    if (_skewX == skewX)
    {
        return;
    }
    _skewX = skewX;
    markTransformDirty();
}

void Node::setSkewY(float skewY)
{
    if (_skewY == skewY)
    {
        return;
    }
    _skewY = skewY;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    if (_scaleX == scale && _scaleY == scale && _scaleZ == scale)
    {
        return;
    }
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}

// Leaves the Z scale as it is, unlike the one-argument form, which sets all three.
void Node::setScale(float scaleX, float scaleY)
{
    if (_scaleX == scaleX && _scaleY == scaleY)
    {
        return;
    }
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX)
{
    if (_scaleX == scaleX)
    {
        return;
    }
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    if (_scaleY == scaleY)
    {
        return;
    }
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ)
{
    if (_scaleZ == scaleZ)
    {
        return;
    }
    _scaleZ = scaleZ;
    markTransformDirty();
}

void Node::setRotation(float rotation)
{
    if (_rotationZ_X == rotation)
    {
        return;
    }
    // Equal halves mean a plain Z rotation, which the quaternion carries whole; the matrix then
    // needs no separate Z step.
    _rotationZ_X = _rotationZ_Y = rotation;
    updateRotationQuat();
    markTransformDirty();
}

// Sets one half of the Z rotation. Once the halves differ, updateRotationQuat leaves Z out of the
// quaternion and getNodeToParentTransform applies it from the two angles instead.
void Node::setRotationSkewX(float rotationX)
{
    if (_rotationZ_X == rotationX)
    {
        return;
    }
    _rotationZ_X = rotationX;
    updateRotationQuat();
    markTransformDirty();
}

void Node::setRotationSkewY(float rotationY)
{
    if (_rotationZ_Y == rotationY)
    {
        return;
    }
    _rotationZ_Y = rotationY;
    updateRotationQuat();
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& rotation)
{
    if (_rotationX == rotation.x && _rotationY == rotation.y && _rotationZ_X == rotation.z)
    {
        return;
    }
    _rotationX = rotation.x;
    _rotationY = rotation.y;
    _rotationZ_X = _rotationZ_Y = rotation.z;
    updateRotationQuat();
    markTransformDirty();
}

// Stores the quaternion as given, without normalizing it, and derives the angles from it. A later
// call that changes an angle rebuilds the quaternion from those angles, so both forms must be kept
// in step here.
void Node::setRotationQuat(const Quaternion& quat)
{
    _rotationQuat = quat;
    updateRotation3D();
    markTransformDirty();
}

// Builds the quaternion from the angles in degrees, with X applied first, then Y, then Z. Z is
// negated, so a positive angle turns clockwise when y points up: 90 about Z alone gives a half
// angle of -45 degrees, z = -0.707 and w = 0.707, which sends the x axis to (0, -1). Each setter
// that changes an angle must call this before the matrix is rebuilt.
void Node::updateRotationQuat()
{
    const float halfRadX = _rotationX * 0.5f * DEGREES_TO_RADIANS;
    const float halfRadY = _rotationY * 0.5f * DEGREES_TO_RADIANS;
    // With two different Z rotations the Z part is applied separately, as a skew of the axes.
    const float halfRadZ = _rotationZ_X == _rotationZ_Y ? -(_rotationZ_X * 0.5f * DEGREES_TO_RADIANS) : 0.0f;
    // sin(±0) is ±0 and cos(±0) is 1: a zero angle, as most are, costs no call.
    const auto sinCos = [](float angle, float& s, float& c)
    {
        if (angle == 0.0f)
        {
            // Keeps the sign of a zero angle, as std::sin would.
            s = angle;
            c = 1.0f;
            return;
        }
        s = std::sin(angle);
        c = std::cos(angle);
    };
    float sx, cx, sy, cy, sz, cz;
    sinCos(halfRadX, sx, cx);
    sinCos(halfRadY, sy, cy);
    sinCos(halfRadZ, sz, cz);
    _rotationQuat.x = sx * cy * cz - cx * sy * sz;
    _rotationQuat.y = cx * sy * cz + sx * cy * sz;
    _rotationQuat.z = cx * cy * sz - sx * sy * cz;
    _rotationQuat.w = cx * cy * cz + sx * sy * sz;
}

// The way back from updateRotationQuat, for a unit quaternion. Both Z halves get the same angle,
// so a quaternion never leaves the node with split Z rotation.
void Node::updateRotation3D()
{
    const float x = _rotationQuat.x, y = _rotationQuat.y, z = _rotationQuat.z, w = _rotationQuat.w;
    _rotationX = std::atan2(2.0f * (w * x + y * z), 1.0f - 2.0f * (x * x + y * y)) * RADIANS_TO_DEGREES;
    float sinY = 2.0f * (w * y - z * x);
    // Rounding can push the value slightly past 1 or -1, where asin would return NaN and spoil
    // every matrix built from the angle.
    sinY = sinY < -1.0f ? -1.0f : (sinY > 1.0f ? 1.0f : sinY);
    _rotationY = std::asin(sinY) * RADIANS_TO_DEGREES;
    // The minus undoes the negated Z of updateRotationQuat: z = -0.707 and w = 0.707 give
    // atan2(-1, 0) = -90, stored as 90.
    _rotationZ_X = _rotationZ_Y =
        -std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z)) * RADIANS_TO_DEGREES;
}

void Node::setAnchorPoint(const Vec2& anchorPoint)
{
    if (anchorPoint.equals(_anchorPoint))
    {
        return;
    }
    _anchorPoint = anchorPoint;
    // The anchor in points is a cached product of size and fraction, so this setter and
    // setContentSize must both refresh it: (0.5, 0.5) of 200 x 100 is (100, 50).
    _anchorPointInPoints.set(_contentSize.width * anchorPoint.x, _contentSize.height * anchorPoint.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& contentSize)
{
    if (contentSize.equals(_contentSize))
    {
        return;
    }
    _contentSize = contentSize;
    _anchorPointInPoints.set(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    // Separate from the transform flag: processParentFlags hands it down as
    // FLAGS_CONTENT_SIZE_DIRTY, which makes children with normalized positions recompute them.
    _contentSizeDirty = true;
    markTransformDirty();
}

void Node::setVisible(bool visible)
{
    if (visible == _visible)
    {
        return;
    }
    _visible = visible;
    // A hidden node is skipped by visit, so a parent that moved meanwhile left _modelViewTransform
    // stale; showing the node has to force a rebuild. Hiding needs none.
    if (visible)
    {
        markTransformDirty();
    }
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (ignore == _ignoreAnchorPointForPosition)
    {
        return;
    }
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

// ---- Transforms ---------------------------------------------------------------------------------------

const Mat4& Node::getNodeToParentTransform() const
{
    if (_transformDirty)
    {
        float x = _position.x;
        float y = _position.y;
        float z = _positionZ;
        // The position then names the node's origin corner rather than its anchor. Adding the
        // anchor here cancels the subtraction below for an unrotated, unscaled node: position 10
        // with anchor 50 gives 60, then 60 - 50 = 10. Rotation and scale still pivot on the
        // anchor.
        if (_ignoreAnchorPointForPosition)
        {
            x += _anchorPointInPoints.x;
            y += _anchorPointInPoints.y;
        }

        // The upper 3x3 is made in locals and stored once: stored and read back entry by entry, each read
        // would wait on the store before it.
        const Quaternion& q = _rotationQuat;
        // The doubled products of the usual quaternion-to-matrix formula, which holds for a unit
        // quaternion only; another length would distort the axes. The entries are column-major: m0
        // to m2 are the image of the x axis.
        const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
        const float xx2 = q.x * x2, yy2 = q.y * y2, zz2 = q.z * z2;
        const float xy2 = q.x * y2, xz2 = q.x * z2, yz2 = q.y * z2;
        const float wx2 = q.w * x2, wy2 = q.w * y2, wz2 = q.w * z2;
        float m0 = 1.0f - yy2 - zz2, m1 = xy2 + wz2, m2 = xz2 - wy2;
        float m4 = xy2 - wz2, m5 = 1.0f - xx2 - zz2, m6 = yz2 + wx2;
        float m8 = xz2 + wy2, m9 = yz2 - wx2, m10 = 1.0f - xx2 - yy2;
        // Here the quaternion holds only X and Y, so the Z part is multiplied on from the left and
        // acts after them. It changes the first two rows; m2, m6 and m10 stay.
        if (_rotationZ_X != _rotationZ_Y)
        {
            const float radX = -_rotationZ_X * DEGREES_TO_RADIANS;
            const float radY = -_rotationZ_Y * DEGREES_TO_RADIANS;
            const float cosX = std::cos(radX), sinX = std::sin(radX);
            const float cosY = std::cos(radY), sinY = std::sin(radY);
            // Old values are kept because the second row is computed from the first row as it was
            // before the lines below overwrite it.
            const float r0 = m0, r1 = m1, r4 = m4, r5 = m5, r8 = m8, r9 = m9;
            m0 = cosY * r0 - sinX * r1;
            m4 = cosY * r4 - sinX * r5;
            m8 = cosY * r8 - sinX * r9;
            m1 = sinY * r0 + cosX * r1;
            m5 = sinY * r4 + cosX * r5;
            m9 = sinY * r8 + cosX * r9;
        }

        // Scaling whole columns multiplies the scale on from the right, so it acts along the
        // node's own axes, before rotation.
        if (_scaleX != 1.0f)
        {
            m0 *= _scaleX;
            m1 *= _scaleX;
            m2 *= _scaleX;
        }
        if (_scaleY != 1.0f)
        {
            m4 *= _scaleY;
            m5 *= _scaleY;
            m6 *= _scaleY;
        }
        if (_scaleZ != 1.0f)
        {
            m8 *= _scaleZ;
            m9 *= _scaleZ;
            m10 *= _scaleZ;
        }

        // Times the skew matrix (the identity with tan(skewY) at [1] and tan(skewX) at [4]): its first
        // two columns mix, in the order of the full product's sums.
        if (_skewX != 0.0f || _skewY != 0.0f)
        {
            // With skewX = 45 and no other change tanX is 1, so the second column becomes (1, 1,
            // 0) and the point (0, 1) moves to (1, 1): the top slides sideways by its height.
            const float tanY = std::tan(_skewY * DEGREES_TO_RADIANS);
            const float tanX = std::tan(_skewX * DEGREES_TO_RADIANS);
            // Both columns are copied first, as each result mixes the two old ones.
            const float c0[3] = {m0, m1, m2};
            const float c1[3] = {m4, m5, m6};
            m0 = c0[0] + c1[0] * tanY;
            m1 = c0[1] + c1[1] * tanY;
            m2 = c0[2] + c1[2] * tanY;
            m4 = c0[0] * tanX + c1[0];
            m5 = c0[1] * tanX + c1[1];
            m6 = c0[2] * tanX + c1[2];
        }

        // Translation × the rest: the translation as the last column, moved by the anchor.
        const float ax = _anchorPointInPoints.x;
        const float ay = _anchorPointInPoints.y;
        // Subtracts the rotated, scaled and skewed anchor, so the anchor point lands exactly on
        // the position. With position (100, 100), anchor (50, 25) and scale 2 the translation is
        // (0, 50), and the anchor maps to (0 + 100, 50 + 50). This must follow the scale and skew
        // steps, which settle the columns.
        if (ax != 0.0f || ay != 0.0f)
        {
            x += -ax * m0 - ay * m4;
            y += -ax * m1 - ay * m5;
            z += -ax * m2 - ay * m6;
        }
        // A column a store: whoever copies the matrix next reads whole columns, which a read of what
        // four stores wrote would wait on.
        using Column = float __attribute__((vector_size(16)));
        const Column columns[4] = {
            {m0, m1, m2, 0.0f}, {m4, m5, m6, 0.0f}, {m8, m9, m10, 0.0f}, {x, y, z, 1.0f}};
        std::memcpy(_transform.m, columns, sizeof(columns));
    }

    // Slot 0 holds the extra matrix, slot 1 the node's own matrix without it. The product puts the
    // extra one on the right, so it acts first, in node space.
    if (_additionalTransform)
    {
        // The matrix was just rebuilt: save it before the product overwrites _transform.
        if (_transformDirty)
        {
            (*_additionalTransform)[1] = _transform;
        }
        // The product starts from slot 1, not from _transform, so repeated calls before a visit
        // clears the flag do not apply the extra matrix twice.
        if (_transformUpdated)
        {
            Mat4::multiply((*_additionalTransform)[1], (*_additionalTransform)[0], &_transform);
        }
    }

    // Cleared last, because the block above still needs to know whether the matrix was rebuilt.
    _transformDirty = false;
    _additionalTransformDirty = false;
    return _transform;
}

// Overrides the matrix without touching position, rotation, scale or skew. The override lasts
// until the matrix is next marked dirty, when it is rebuilt from those fields.
void Node::setNodeToParentTransform(const Mat4& transform)
{
    _transform = transform;
    _transformDirty = false;
    _transformUpdated = true;
    if (_additionalTransform)
    {
        (*_additionalTransform)[1] = transform;
    }
}

// The matrix is copied in, so the caller keeps ownership of its own. Null removes the extra
// transform and brings back the node's plain matrix from slot 1.
void Node::setAdditionalTransform(const Mat4* additionalTransform)
{
    if (additionalTransform == nullptr)
    {
        if (_additionalTransform)
        {
            _transform = (*_additionalTransform)[1];
            _additionalTransform.reset();
        }
    }
    else
    {
        if (!_additionalTransform)
        {
            // Allocated on first use, so a node without an extra transform holds just an empty
            // pointer. If _transform is out of date at this moment, the next rebuild refreshes
            // slot 1.
            _additionalTransform = std::make_unique<std::array<Mat4, 2>>();
            (*_additionalTransform)[1] = _transform;
        }
        (*_additionalTransform)[0] = *additionalTransform;
    }
    // _transformUpdated is what makes getNodeToParentTransform redo the product and the next visit
    // renew the model-view matrix.
    _inverseDirty = _additionalTransformDirty = _transformUpdated = true;
}

AffineTransform Node::getNodeToParentAffineTransform() const
{
    return AffineTransformFromMat4(getNodeToParentTransform());
}

// Walks up and multiplies each parent on from the left, stopping before the ancestor, whose own
// matrix is not included. An ancestor that is null or not above this node takes the walk to the
// root. A child at x = 10 under a parent at x = 100 with scale 2 ends at 100 + 2 * 10 = 120.
Mat4 Node::getNodeToParentTransform(const Node* ancestor) const
{
    Mat4 result = getNodeToParentTransform();
    for (const Node* parent = _parent; parent != nullptr && parent != ancestor; parent = parent->_parent)
    {
        result = parent->getNodeToParentTransform() * result;
    }
    return result;
}

AffineTransform Node::getNodeToParentAffineTransform(const Node* ancestor) const
{
    AffineTransform result = getNodeToParentAffineTransform();
    for (const Node* parent = _parent; parent != nullptr && parent != ancestor; parent = parent->_parent)
    {
        // The argument order is the reverse of the Mat4 product above: the transform applied first
        // comes first.
        result = AffineTransformConcat(result, parent->getNodeToParentAffineTransform());
    }
    return result;
}

// Returns a reference to the cached inverse, whose contents change when it is next rebuilt; copy
// it to keep a value.
const Mat4& Node::getParentToNodeTransform() const
{
    if (_inverseDirty)
    {
        _inverse = getNodeToParentTransform().getInversed();
        _inverseDirty = false;
    }
    return _inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const
{
    return AffineTransformFromMat4(getParentToNodeTransform());
}

Mat4 Node::getNodeToWorldTransform() const
{
    return getNodeToParentTransform(nullptr);
}

AffineTransform Node::getNodeToWorldAffineTransform() const
{
    return getNodeToParentAffineTransform(nullptr);
}

// Not cached: each call walks to the root and inverts the result. To convert many points, fetch
// the matrix once.
Mat4 Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().getInversed();
}

AffineTransform Node::getWorldToNodeAffineTransform() const
{
    return AffineTransformInvert(getNodeToWorldAffineTransform());
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    Vec3 result;
    // The point is taken at z = 0, with w = 1 so that translation counts, and the resulting z is
    // dropped. For nodes tilted in 3D under a camera, isScreenPointInRect casts a ray instead.
    getWorldToNodeTransform().transformVector(worldPoint.x, worldPoint.y, 0.0f, 1.0f, &result);
    return {result.x, result.y};
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    Vec3 result;
    getNodeToWorldTransform().transformVector(nodePoint.x, nodePoint.y, 0.0f, 1.0f, &result);
    return {result.x, result.y};
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return convertToNodeSpace(touch->getLocation());
}

Mat4 Node::transform(const Mat4& parentTransform) const
{
    return parentTransform * getNodeToParentTransform();
}

void Node::updateTransform()
{
    for (Node* child : _children)
    {
        child->updateTransform();
    }
}

// In the parent's coordinates and from the content size alone; children that reach outside it are
// not counted.
Rect Node::getBoundingBox() const
{
    const Rect rect(0.0f, 0.0f, _contentSize.width, _contentSize.height);
    return RectApplyAffineTransform(rect, getNodeToParentAffineTransform());
}

// Tests in node space, so a rotated node is hit by its real outline rather than by its bounding
// box.
bool Node::hitTest(const Vec2& worldPoint) const
{
    const Vec2 point = convertToNodeSpace(worldPoint);
    return Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height).containsPoint(point);
}

// ---- Visiting -----------------------------------------------------------------------------------------

bool Node::isVisitableByVisitingCamera() const
{
    // Outside a camera's pass there is no visiting camera and every node qualifies. Otherwise one
    // shared bit is enough: flag 2 matches mask 3 but not mask 1.
    const Camera* camera = Camera::getVisitingCamera();
    return camera == nullptr || (static_cast<unsigned int>(camera->getCameraFlag()) & _cameraMask) != 0;
}

// Brings the node's position and model-view matrix up to date and returns the flags for its
// children. It must run before the node's matrix is pushed or drawn with.
std::uint32_t Node::processParentFlags(const Mat4& parentTransform, std::uint32_t parentFlags)
{
    // A root has no parent size to follow; its normalized position waits for a parent.
    if (_usingNormalizedPosition && _parent != nullptr &&
        ((parentFlags & FLAGS_CONTENT_SIZE_DIRTY) != 0 || _normalizedPositionDirty))
    {
        const Size& size = _parent->getContentSize();
        _position.set(_normalizedPosition.x * size.width, _normalizedPosition.y * size.height);
        markTransformDirty();
        _normalizedPositionDirty = false;
    }

    if (!isVisitableByVisitingCamera())
    {
        // The node's own dirty flags stay set here, for a later visit by a camera that does see
        // it.
        return parentFlags;
    }

    // The parent's flags are kept and the node's own added, so one moved node makes its visited
    // descendants recompute their matrices too.
    std::uint32_t flags = parentFlags;
    if (_transformUpdated)
    {
        flags |= FLAGS_TRANSFORM_DIRTY;
    }
    if (_contentSizeDirty)
    {
        flags |= FLAGS_CONTENT_SIZE_DIRTY;
    }
    if ((flags & FLAGS_DIRTY_MASK) != 0)
    {
        // A parent whose matrix is the identity passes the identity itself (visit): the product is the
        // node's own matrix.
        if (&parentTransform == &Mat4::IDENTITY)
            _modelViewTransform = getNodeToParentTransform();
        else
            Mat4::multiply(parentTransform, getNodeToParentTransform(), &_modelViewTransform);
    }
    // Reset only after getNodeToParentTransform has run, which tests _transformUpdated to decide
    // whether to apply the additional transform.
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

namespace
{
// Children lie over the heap: the visit asks for a child's first lines this many children ahead, and
// for what they point to half as far ahead, once those lines have come.
constexpr std::size_t kChildrenAhead = 8;
// What a visit reads of a node, its first five lines (Node.h), and the first three lines of a node
// kind's own members after the node's, such as a sprite's texture and its command's place. Nodes sit
// line-aligned in the line heap. They are asked for to be written: the visit stores the node's matrices
// and flags among them.
constexpr std::size_t kNodeLines = 320 / 64;
// Integer division picks the line that holds the first byte after the Node part, even when that
// part ends in mid-line.
constexpr std::size_t kKindLine = sizeof(Node) / 64;

// Expands to one prefetch per index at compile time, with no loop left to run.
template <std::size_t... Lines> void prefetchLines(const char* bytes, std::index_sequence<Lines...>)
{
    (prefetchForWrite(bytes + Lines * 64), ...);
}
} // namespace

// At index 4 this asks for the lines of child 12, and at index 8 for what child 12 points to. Near
// the end of the list the bounds tests turn it into nothing, and null entries are passed over.
void Node::prefetchChild(std::size_t index) const
{
    if (index + kChildrenAhead < _children.size())
    {
        if (const Node* ahead = _children[index + kChildrenAhead])
        {
            const auto* bytes = reinterpret_cast<const char*>(ahead);
            prefetchLines(bytes, std::make_index_sequence<kNodeLines>{});
            // May reach past the end of a small node; a prefetch is only a hint and does not
            // fault.
            prefetchLines(bytes + kKindLine * 64, std::make_index_sequence<3>{});
        }
    }
    if (index + kChildrenAhead / 2 < _children.size())
    {
        if (const Node* ahead = _children[index + kChildrenAhead / 2])
            ahead->prefetchForVisit();
    }
}

void Node::prefetchForVisit() const
{
    // The state's second line, the one a draw reads (ProgramState.h).
    if (const auto* bytes = reinterpret_cast<const char*>(_programState.get()))
        __builtin_prefetch(bytes + 64);
}

// Flattened: what it calls once a node (its flags and matrix, the look-ahead, the matrix stack) costs more
// in the calls than in their work.
[[gnu::flatten]] void Node::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    // Skips the whole subtree and leaves the dirty flags untouched, so they still count once the
    // node is shown.
    if (!_visible)
    {
        return;
    }
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);

    // Paired with the pop at the end; a return added between the two would leave the stack one
    // matrix too deep.
    _director->pushModelView(_modelViewTransform);

    // A node masked out for this camera is not drawn, but its children are still visited, since
    // each is tested against its own mask.
    const bool drawable = isVisitableByVisitingCamera();
    if (!_children.empty())
    {
        // Passes the address of the shared identity, not just an equal matrix, because
        // processParentFlags compares addresses to skip the multiplication.
        const Mat4& childrenParent = _modelViewTransform.isIdentity() ? Mat4::IDENTITY : _modelViewTransform;
        // The loops below rely on the order by local Z: with children at -1, 0 and 2 the sequence
        // is -1, this node, 0, 2.
        sortAllChildren();
        std::size_t i = 0;
        // Index and size are read afresh at each step, so no iterator is held across a child's
        // visit.
        for (; i < _children.size(); ++i)
        {
            Node* child = _children[i];
            if (child == nullptr || child->_localZOrder >= 0)
            {
                break;
            }
            prefetchChild(i);
            child->visit(renderer, childrenParent, flags);
        }
        if (drawable)
        {
            draw(renderer, _modelViewTransform, flags);
        }
        // Continues at the index where the first loop stopped, so no child is visited twice.
        for (; i < _children.size(); ++i)
        {
            prefetchChild(i);
            if (Node* child = _children[i])
            {
                child->visit(renderer, childrenParent, flags);
            }
        }
    }
    else if (drawable)
    {
        draw(renderer, _modelViewTransform, flags);
    }

    _director->popModelView();
}

void Node::visit()
{
    // A copy, since the visit pushes onto this same stack while the parent matrix is still in use.
    const Mat4 parentTransform = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // Starting with the dirty flag makes the nodes this visit reaches and the camera sees
    // recompute their matrices against the current stack top.
    visit(_director->getRenderer(), parentTransform, FLAGS_TRANSFORM_DIRTY);
}

// A plain node draws nothing and serves to group and place its children.
void Node::draw(Renderer*, const Mat4&, std::uint32_t) {}

void Node::draw()
{
    // Uses the matrix left by the last visit, so it is only as current as that visit.
    draw(_director->getRenderer(), _modelViewTransform, FLAGS_TRANSFORM_DIRTY);
}

// Casts a ray through the screen point and intersects it with the rectangle's plane, z = 0 in
// local space. An empty rectangle or a null camera is a miss.
bool isScreenPointInRect(const Vec2& point, const Camera* camera, const Mat4& worldToLocal, const Rect& rect,
                         Vec3* hit)
{
    if (camera == nullptr || rect.size.width <= 0.0f || rect.size.height <= 0.0f)
    {
        return false;
    }
    // Depths -1 and 1 are the near and far ends of the view volume, giving two points on the ray.
    Vec3 nearPoint = camera->unprojectGL(Vec3(point.x, point.y, -1.0f));
    Vec3 farPoint = camera->unprojectGL(Vec3(point.x, point.y, 1.0f));
    worldToLocal.transformPoint(&nearPoint);
    worldToLocal.transformPoint(&farPoint);

    const Vec3 direction = farPoint - nearPoint;
    const Vec3 a(rect.origin.x, rect.origin.y, 0.0f);
    const Vec3 b(rect.origin.x + rect.size.width, rect.origin.y, 0.0f);
    const Vec3 c(rect.origin.x, rect.origin.y + rect.size.height, 0.0f);
    Vec3 normal;
    // With edges (w, 0, 0) and (0, h, 0) the normal is (0, 0, w * h), nonzero because empty
    // rectangles were turned away above.
    Vec3::cross(b - a, c - a, &normal);

    // Zero means the ray runs parallel to the plane, and the division below would have no answer.
    const float ep = normal.dot(direction);
    if (ep == 0.0f)
    {
        return false;
    }
    // For a 4 x 5 rectangle and a ray from z = 10 to z = -10, ep is 20 * -20 = -400 and t = (0 -
    // 200) / -400 = 0.5, halfway along.
    const float t = (normal.dot(a) - normal.dot(nearPoint)) / ep;
    const Vec3 p = nearPoint + direction * t;
    // Written in local coordinates even when the point lies outside the rectangle; the earlier
    // returns leave it untouched, so callers should go by the result.
    if (hit != nullptr)
    {
        *hit = p;
    }
    return rect.containsPoint(Vec2(p.x, p.y));
}

} // namespace kiln
