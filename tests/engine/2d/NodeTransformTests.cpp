/*
 * Checks the matrix a Node builds from its position, anchor, rotation, scale and skew, and what
 * rests on it: bounding box, hit test, space conversions and the visit that draws a tree. Most
 * tests set properties on a fresh node, send a point through getNodeToParentTransform with apply
 * and compare it by near with a value worked out by hand. The visit tests go through visitRoot and
 * then read the draw log, the position or the model-view matrix. There the order matters, since a
 * visit resolves pending changes and clears the flag that reports them.
 */
#include <cmath>

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

// An absolute bound: floats near 200 lie about 1.5e-5 apart, so it leaves room for a few roundings
// at the coordinates used here.
constexpr float kTolerance = 1e-4f;
// Node setters take degrees, while std::sin and the Quaternion constructor take radians.
const float kRadians = 3.14159265358979323846f / 180.0f;

class NodeTransformTest : public SceneGraphTest
{
protected:
    // Maps a point of the node's plane; w is 1 so that the translation part counts, and the
    // resulting z is dropped.
    static Vec2 apply(const Mat4& m, float x, float y)
    {
        Vec3 out;
        m.transformVector(x, y, 0.0f, 1.0f, &out);
        return {out.x, out.y};
    }

    // Starts with parent flags 0, so a transform update can only come from the visited nodes
    // themselves.
    void visitRoot(Node* root) { root->visit(director->getRenderer(), Mat4::IDENTITY, 0); }
};

::testing::AssertionResult near(const Vec2& value, float x, float y)
{
    // Written as "within tolerance", so a NaN coordinate fails the comparison and is reported as a
    // failure.
    if (std::fabs(value.x - x) <= kTolerance && std::fabs(value.y - y) <= kTolerance)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << value.x << ", " << value.y << ") is not (" << x << ", " << y << ")";
}

TEST_F(NodeTransformTest, PositionAnchorAndScaleCompose)
{
    RefPtr<Node> node(Node::create());
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 100);
    node->setScale(2.0f);
    const Mat4& m = node->getNodeToParentTransform();
    // The anchor is (50, 25) in points and the scale doubles its offset, so the corner lands at
    // (100, 50) and the opposite one at (300, 150).
    EXPECT_TRUE(near(apply(m, 0, 0), 200 - 50 * 2, 100 - 25 * 2));
    EXPECT_TRUE(near(apply(m, 100, 50), 200 + 50 * 2, 100 + 25 * 2));
    EXPECT_EQ(node->getAnchorPointInPoints(), Vec2(50, 25));

    node->setScale(1.0f);
    // With the anchor still counted, the origin would land at (150, 75).
    node->setIgnoreAnchorPointForPosition(true);
    EXPECT_TRUE(near(apply(node->getNodeToParentTransform(), 0, 0), 200, 100))
        << "the origin, not the anchor, sits at the position";
}

TEST_F(NodeTransformTest, RotationIsClockwiseOnScreen)
{
    RefPtr<Node> node(Node::create());
    node->setRotation(30);
    const Quaternion q = node->getRotationQuat();
    EXPECT_NEAR(q.x, 0.0f, kTolerance);
    EXPECT_NEAR(q.y, 0.0f, kTolerance);
    // A quaternion holds half the angle, and its sign is negative because positive node degrees
    // turn clockwise while the mathematical direction is counterclockwise.
    EXPECT_NEAR(q.z, std::sin(-15.0f * kRadians), kTolerance);
    EXPECT_NEAR(q.w, std::cos(15.0f * kRadians), kTolerance);
    EXPECT_EQ(node->getRotationSkewX(), 30.0f);
    EXPECT_EQ(node->getRotationSkewY(), 30.0f);
    // With y pointing up, clockwise takes (1, 0) down to about (0.866, -0.5).
    EXPECT_TRUE(near(apply(node->getNodeToParentTransform(), 1, 0), std::cos(30 * kRadians),
                     -std::sin(30 * kRadians)));
}

TEST_F(NodeTransformTest, RotationSkewTurnsOneAxisOnly)
{
    RefPtr<Node> node(Node::create());
    // Only one of the two rotation angles is set, so they differ and no single Z rotation can
    // describe the node.
    node->setRotationSkewX(30);
    const Quaternion q = node->getRotationQuat();
    EXPECT_EQ(q.z, 0.0f) << "different Z rotations leave the Z part to the matrix";
    EXPECT_EQ(q.w, 1.0f);
    const Mat4& m = node->getNodeToParentTransform();
    EXPECT_TRUE(near(apply(m, 1, 0), 1.0f, 0.0f)) << "the X axis stays";
    // The axis tip moves to (0.5, 0.866) and keeps length 1: this is a rotation of one axis,
    // unlike setSkewX, which shears.
    EXPECT_TRUE(near(apply(m, 0, 1), std::sin(30 * kRadians), std::cos(30 * kRadians))) << "the Y axis leans";
}

TEST_F(NodeTransformTest, QuaternionGivesEulerAnglesBack)
{
    RefPtr<Node> node(Node::create());
    // 40 degrees counterclockwise, hence -40 in the node's clockwise degrees.
    node->setRotationQuat(Quaternion(Vec3(0, 0, 1), 40 * kRadians));
    const Vec3 angles = node->getRotation3D();
    EXPECT_NEAR(angles.x, 0.0f, kTolerance);
    EXPECT_NEAR(angles.y, 0.0f, kTolerance);
    // Looser than kTolerance, as converting radians to degrees multiplies any rounding error by
    // about 57.
    EXPECT_NEAR(angles.z, -40.0f, 1e-3f) << "the Z angle is the negated atan2 term";
    EXPECT_NEAR(node->getRotationSkewY(), -40.0f, 1e-3f);

    node->setRotation3D(Vec3(10, 20, 30));
    // Compared exactly: the angles must come back as they were set, without the rounding of a trip
    // through a quaternion.
    EXPECT_EQ(node->getRotation3D().x, 10.0f);
    EXPECT_EQ(node->getRotation3D().y, 20.0f);
    EXPECT_EQ(node->getRotation(), 30.0f);
}

TEST_F(NodeTransformTest, SkewShearsAlongTheAngles)
{
    RefPtr<Node> node(Node::create());
    node->setSkewX(45);
    // tan(45) is 1, so (0, 1) goes to (1, 1): its height stays and the axis grows longer. The X
    // skew is reset afterwards so that the Y skew is seen alone.
    EXPECT_TRUE(near(apply(node->getNodeToParentTransform(), 0, 1), std::tan(45 * kRadians), 1.0f));
    node->setSkewX(0);
    node->setSkewY(45);
    EXPECT_TRUE(near(apply(node->getNodeToParentTransform(), 1, 0), 1.0f, std::tan(45 * kRadians)));
}

// Every part at once equals the product of its matrices: translation, rotation (the two axes apart),
// scale, skew, then the anchor moved to the origin.
TEST_F(NodeTransformTest, AllPartsComposeAsTheirProduct)
{
    RefPtr<Node> node(Node::create());
    node->setContentSize(Size(80, 40));
    node->setAnchorPoint(Vec2(0.25f, 0.75f));
    node->setPosition3D(Vec3(30, -20, 5));
    node->setRotationSkewX(20);
    node->setRotationSkewY(35);
    node->setScaleX(1.5f);
    node->setScaleY(-0.5f);
    node->setScaleZ(2.0f);
    node->setSkewX(10);
    node->setSkewY(-15);

    // Only entries that differ from the identity are filled in, which relies on a default Mat4
    // being the identity. Entries 0 and 1 are the image of the X axis and take the Y angle, 35;
    // entries 4 and 5 are that of the Y axis and take the X angle, 20.
    Mat4 rotation;
    rotation.m[0] = std::cos(35 * kRadians);
    rotation.m[1] = -std::sin(35 * kRadians);
    rotation.m[4] = std::sin(20 * kRadians);
    rotation.m[5] = std::cos(20 * kRadians);
    Mat4 scale;
    scale.m[0] = 1.5f;
    scale.m[5] = -0.5f;
    scale.m[10] = 2.0f;
    Mat4 skew;
    skew.m[1] = std::tan(-15 * kRadians);
    skew.m[4] = std::tan(10 * kRadians);
    Mat4 expected;
    Mat4::createTranslation(30, -20, 5, &expected);
    Mat4 anchor;
    // The anchor in points is 0.25 * 80 = 20 and 0.75 * 40 = 30, negated to bring it to the
    // origin.
    Mat4::createTranslation(-20, -30, 0, &anchor);
    // Each factor is multiplied on the right, so the last one acts first on a point; reordering
    // the list changes the result. The output is also the left operand.
    for (const Mat4* factor : {&rotation, &scale, &skew, &anchor})
        Mat4::multiply(expected, *factor, &expected);

    const Mat4& m = node->getNodeToParentTransform();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.m[i], expected.m[i], kTolerance) << "entry " << i;
}

TEST_F(NodeTransformTest, BoundingBoxAndHitTest)
{
    RefPtr<Node> node(Node::create());
    node->setContentSize(Size(10, 10));
    node->setRotation(45);
    const Rect box = node->getBoundingBox();
    // The square turns about its corner at the origin, putting the others at about (7.07, -7.07),
    // (14.14, 0) and (7.07, 7.07); the box thus starts at y = -7.07 and is 14.14 wide and high.
    const float half = 10.0f * std::sqrt(2.0f) / 2.0f;
    EXPECT_NEAR(box.size.width, 2 * half, kTolerance);
    EXPECT_NEAR(box.size.height, 2 * half, kTolerance);
    EXPECT_NEAR(box.origin.x, 0.0f, kTolerance);
    EXPECT_NEAR(box.origin.y, -half, kTolerance);

    RefPtr<Node> flat(Node::create());
    flat->setContentSize(Size(10, 20));
    flat->setPosition(5, 5);
    // The node covers x from 5 to 15 and y from 5 to 25.
    EXPECT_TRUE(flat->hitTest(Vec2(15, 10))) << "the right edge counts";
    EXPECT_FALSE(flat->hitTest(Vec2(15.01f, 10)));
}

TEST_F(NodeTransformTest, SpaceConversionsFollowTheAncestors)
{
    // Only the root needs a RefPtr; addChild keeps the nodes below it alive.
    RefPtr<Node> root(Node::create());
    Node* parent = Node::create();
    Node* child = Node::create();
    root->addChild(parent);
    parent->addChild(child);
    root->setPosition(10, 0);
    parent->setPosition(0, 20);
    parent->setScale(2);
    child->setPosition(3, 4);
    // (1, 1) becomes (4, 5) in the parent, (8, 10) after its scale, (8, 30) after its position and
    // (18, 30) after the root's.
    EXPECT_TRUE(near(child->convertToWorldSpace(Vec2(1, 1)), 10 + (3 + 1) * 2, 20 + (4 + 1) * 2));
    EXPECT_TRUE(near(child->convertToNodeSpace(Vec2(18, 30)), 1, 1));
    EXPECT_TRUE(near(apply(child->getNodeToParentTransform(root), 0, 0), 6, 28))
        << "the ancestor's own matrix is left out";
    const AffineTransform affine = child->getNodeToWorldAffineTransform();
    EXPECT_TRUE(near(PointApplyAffineTransform(Vec2(1, 1), affine), 18, 30));
    EXPECT_TRUE(near(PointApplyAffineTransform(Vec2(18, 30), child->getWorldToNodeAffineTransform()), 1, 1));
    // The inverse direction: (2 - 0) / 2 = 1 and (22 - 20) / 2 = 1.
    EXPECT_TRUE(near(apply(parent->getParentToNodeTransform(), 2, 22), 1, 1));
}

TEST_F(NodeTransformTest, AdditionalTransformActsFirstInNodeSpace)
{
    RefPtr<Node> node(Node::create());
    node->setPosition(100, 0);
    Mat4 shift;
    Mat4::createTranslation(0, 7, 0, &shift);
    node->setAdditionalTransform(&shift);
    EXPECT_TRUE(near(apply(node->getNodeToParentTransform(), 0, 0), 100, 7));
    // Null must also bring back the matrix without the shift, not just forget the pointer.
    node->setAdditionalTransform(nullptr);
    EXPECT_TRUE(near(apply(node->getNodeToParentTransform(), 0, 0), 100, 0));
    EXPECT_EQ(node->getAdditionalTransform(), nullptr);

    RefPtr<Node> plain(Node::create());
    // Builds the matrix first, so that null then meets a node that has one but never had an
    // additional transform.
    plain->getNodeToParentTransform();
    plain->setAdditionalTransform(nullptr);
    EXPECT_TRUE(plain->getNodeToParentTransform().isIdentity()) << "only the flags change";
}

TEST_F(NodeTransformTest, NormalizedPositionFollowsTheParentAtVisits)
{
    RefPtr<Node> parent(Node::create());
    parent->setContentSize(Size(200, 100));
    Node* child = Node::create();
    parent->addChild(child);
    child->setPositionNormalized(Vec2(0.5f, 0.5f));
    // The fraction turns into a position during the visit: 0.5 * 200 = 100 and 0.5 * 100 = 50. A
    // later size change likewise shows only after another visit.
    visitRoot(parent);
    EXPECT_EQ(child->getPosition(), Vec2(100, 50));
    parent->setContentSize(Size(400, 100));
    visitRoot(parent);
    EXPECT_EQ(child->getPosition(), Vec2(200, 50));
    child->setPosition(1, 1);
    // Were the fraction still in force, this size would give (5, 5).
    parent->setContentSize(Size(10, 10));
    visitRoot(parent);
    EXPECT_EQ(child->getPosition(), Vec2(1, 1)) << "a plain position ends the normalized one";
}

TEST_F(NodeTransformTest, VisitDrawsNegativeChildrenFirstAndSkipsHiddenSubtrees)
{
    std::vector<std::string> log;
    RefPtr<Node> root(LoggingNode::create(&log, "root"));
    // Added against their Z order, so the log shows that Z decides: below zero comes before the
    // parent's own draw, zero and above after it.
    root->addChild(LoggingNode::create(&log, "zero"), 0);
    root->addChild(LoggingNode::create(&log, "minus"), -1);
    Node* hidden = LoggingNode::create(&log, "hidden");
    hidden->addChild(LoggingNode::create(&log, "under"));
    hidden->setVisible(false);
    root->addChild(hidden, 2);
    visitRoot(root);
    EXPECT_THAT(log, ElementsAre("minus.draw", "root.draw", "zero.draw"));
}

TEST_F(NodeTransformTest, ModelViewFollowsAncestorMovesThroughTheVisitFlags)
{
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    child->setPosition(1, 2);
    visitRoot(parent);
    EXPECT_TRUE(near(apply(child->getModelViewTransform(), 0, 0), 1, 2));
    EXPECT_FALSE(child->isTransformUpdated()) << "the visit cleared the flag";
    // Only the parent moves; the child's own properties stay as they were, so its new matrix
    // depends on the flags handed down.
    parent->setPosition(10, 10);
    visitRoot(parent);
    EXPECT_TRUE(near(apply(child->getModelViewTransform(), 0, 0), 11, 12));
    EXPECT_EQ(director->getMatrixStackSize(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), 1u)
        << "every push is popped";
}

TEST_F(NodeTransformTest, CameraMasksHideANodeButNotItsChildren)
{
    std::vector<std::string> log;
    RefPtr<Camera> camera(Camera::create());
    RefPtr<Node> root(LoggingNode::create(&log, "root"));
    Node* masked = LoggingNode::create(&log, "masked");
    masked->addChild(LoggingNode::create(&log, "visible"));
    root->addChild(masked);
    // False leaves the children's masks alone, so the child still matches the camera.
    masked->setCameraMask(2, false);
    Camera::setVisitingCamera(camera);
    visitRoot(root);
    // The visiting camera is static state: left set, it would filter the visit below and those of
    // later tests.
    Camera::setVisitingCamera(nullptr);
    EXPECT_THAT(log, ElementsAre("root.draw", "visible.draw"));

    masked->setCameraMask(4, true);
    EXPECT_EQ(masked->getChildren()[0]->getCameraMask(), 4);
    log.clear();
    visitRoot(root);
    EXPECT_THAT(log, ElementsAre("root.draw", "masked.draw", "visible.draw"))
        << "no visiting camera: all draw";
}

TEST_F(NodeTransformTest, SettersWithTheStoredValueChangeNothing)
{
    RefPtr<Node> node(Node::create());
    node->setPosition(3, 4);
    node->getNodeToParentTransform();
    // The visit clears the flag raised by creation and the first setPosition; without it the
    // checks below could not tell a setter that does nothing.
    node->visit(director->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_FALSE(node->isTransformUpdated());
    node->setPosition(3, 4);
    node->setScale(1.0f);
    node->setRotation(0);
    node->setAnchorPoint(Vec2::ZERO);
    node->setContentSize(Size::ZERO);
    node->setVisible(true);
    EXPECT_FALSE(node->isTransformUpdated());
    // The counterpart: a value that does differ raises the flag again.
    node->setPositionZ(1);
    EXPECT_TRUE(node->isTransformUpdated());
}

} // namespace
} // namespace kiln::testing
