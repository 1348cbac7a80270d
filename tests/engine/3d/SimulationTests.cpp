// The scene's simulations: a navigation mesh built from a floor, an agent walking to its target, an
// obstacle carving, the debug geometry; a physics world where a body falls onto a static box, contacts
// reach both callbacks and the debug lines draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/navmesh/NavMeshAgent.h"
#include "engine/navmesh/NavMeshObstacle.h"
#include "engine/physics3d/Physics3DComponent.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"

namespace kiln::testing
{
namespace
{

// Runs the navigation and physics simulations with fixed time steps, so a number of frames stands
// for a known stretch of simulated time. A test creates a mesh or world, registers agents,
// obstacles, bodies or colliders with it, steps it, and reads the outcome back from node
// positions, ids, callback counters and debug vertex lists. Some tests step through the scene,
// which moves the attached nodes; others call the mesh's or world's own update. Components are
// attached to their node before they are registered. The shared floor builder lets navigation
// tests differ only in their optional connections.
class SimulationTest : public RecordingDeviceTest
{
protected:
    SimulationTest() : RecordingDeviceTest(64) {}

    // A 20 by 20 floor at height 0, facing up.
    static NavMesh* floorMesh(const NavMeshGeomData* geom = nullptr)
    {
        const std::vector<float> vertices = {-10, 0, -10, 10, 0, -10, 10, 0, 10, -10, 0, 10};
        // The winding makes both triangles face up: for 0, 2, 1 the edges (20, 0, 20) and (20, 0,
        // 0) have the cross product (0, 400, 0). Recast judges walkability by the normal's upward
        // part, so the reverse order would leave no floor to walk on.
        const std::vector<int> indices = {0, 2, 1, 0, 3, 2};
        NavMeshBuildSettings settings;
        settings.tileSize = 32;
        return NavMesh::create(vertices, indices, settings, geom);
    }
};

TEST_F(SimulationTest, AnAgentWalksToItsTargetThroughTheScene)
{
    NavMesh* navMesh = floorMesh();
    ASSERT_NE(navMesh, nullptr);
    Vec3 nearest;
    ASSERT_TRUE(navMesh->findNearestPoint(Vec3(0, 0, 0), Vec3(0.5f, 2, 0.5f), &nearest));
    // Recast builds the surface from height cells, so its height may differ a little from the
    // floor's 0.
    EXPECT_NEAR(nearest.y, 0.0f, 0.3f);

    Scene* scene = Scene::create();
    scene->setNavMesh(navMesh);
    Node* walker = Node::create();
    // The start is set before the agent is registered, so the walk begins at this corner and not
    // at the origin.
    walker->setPosition3D(Vec3(-5, 0, -5));
    scene->addChild(walker);
    NavMeshAgent* agent = NavMeshAgent::create(NavMeshAgentParam());
    walker->addComponent(agent);
    navMesh->addNavMeshAgent(agent);
    ASSERT_GE(agent->getAgentID(), 0);

    std::vector<float> moveTimes;
    // The callback keeps a reference to moveTimes and runs during the steps below, so the vector
    // has to outlive them.
    agent->move(Vec3(5, 0, 5), [&](NavMeshAgent*, float seconds) { moveTimes.push_back(seconds); });
    EXPECT_TRUE(agent->isMovePending());
    // 300 steps of 1/30 s are 10 simulated seconds. The straight way from (-5, -5) to (5, 5) is
    // about 14.1 units, so an average speed of about 1.4 units a second is enough to arrive.
    for (int frame = 0; frame < 300; ++frame)
        scene->stepSimulation(1.0f / 30.0f);
    EXPECT_FALSE(agent->isMovePending());
    // The state tells that the agent stands on the mesh, not that it is in motion, so it still
    // holds after the arrival.
    EXPECT_EQ(agent->getState(), NavMeshAgent::STATE_WALKING);
    const Vec3 at = walker->getPosition3D();
    EXPECT_NEAR(at.x, 5.0f, 0.5f);
    EXPECT_NEAR(at.z, 5.0f, 0.5f);
    ASSERT_GT(moveTimes.size(), 100u);
    // The reported seconds may repeat but must not go back; is_sorted accepts equal neighbours.
    EXPECT_TRUE(std::is_sorted(moveTimes.begin(), moveTimes.end()));

    navMesh->removeNavMeshAgent(agent);
    // Removal takes effect at once, without another step: the id returns to -1 and the crowd agent
    // is gone.
    EXPECT_EQ(agent->getAgentID(), -1);
    EXPECT_EQ(agent->getCrowdAgent(), nullptr);
}

TEST_F(SimulationTest, AnObstacleCarvesTheMeshAndTheDebugViewDrawsIt)
{
    NavMeshGeomData geom;
    // The connection lies at z = 8, away from both places the obstacle will stand. The last
    // argument makes it two-way, which the arc colour checked further down depends on.
    ASSERT_TRUE(geom.addConnection(Vec3(-8, 0, 8), Vec3(-6, 0, 8), 0.5f, true));
    NavMesh* navMesh = floorMesh(&geom);
    ASSERT_NE(navMesh, nullptr);
    // How far the walkable surface nearest to a point lies from it, in the ground plane.
    const auto clearance = [navMesh](const Vec3& point)
    {
        Vec3 nearest;
        // The search reaches 4 units sideways, more than the obstacle's radius of 1.5, so a point
        // in the middle of the hole still finds the hole's edge. With nothing in reach, 100 makes
        // the "still walkable" checks fail.
        if (!navMesh->findNearestPoint(point, Vec3(4, 2, 4), &nearest))
            return 100.0f;
        return std::hypot(nearest.x - point.x, nearest.z - point.z);
    };
    EXPECT_LT(clearance(Vec3(3, 0, 3)), 0.01f);

    Node* post = Node::create();
    post->setPosition3D(Vec3(3, 0, 3));
    NavMeshObstacle* obstacle = NavMeshObstacle::create(1.5f, 2.0f);
    post->addComponent(obstacle);
    navMesh->addNavMeshObstacle(obstacle);
    ASSERT_NE(obstacle->getObstacleID(), 0u);
    // The tile cache queues obstacle requests and rebuilds the touched tiles over successive
    // updates, so one update need not finish the carving.
    for (int frame = 0; frame < 10; ++frame)
        navMesh->update(0.1f);
    // The limit is 0.1 below the radius of 1.5, because the hole's edge follows the mesh's cells
    // and not an exact circle.
    EXPECT_GT(clearance(Vec3(3, 0, 3)), 1.4f) << "carved to the radius";
    EXPECT_LT(clearance(Vec3(-3, 0, -3)), 0.01f);

    // Moving the node along one axis moves the carving.
    const dtObstacleRef first = obstacle->getObstacleID();
    post->setPosition3D(Vec3(-3, 0, 3));
    for (int frame = 0; frame < 10; ++frame)
        navMesh->update(0.1f);
    // The tile cache has no call to shift an obstacle: the old one is removed and a new one added,
    // so the reference changes. A reference kept from before the move must not be used afterwards.
    EXPECT_NE(obstacle->getObstacleID(), first);
    const dtTileCacheObstacle* moved = navMesh->getTileCache()->getObstacleByRef(obstacle->getObstacleID());
    ASSERT_NE(moved, nullptr);
    EXPECT_FLOAT_EQ(moved->cylinder.pos[0], -3.0f);
    // The first hole has to close again, which shows that the old obstacle was removed and not
    // just joined by a second one.
    EXPECT_LT(clearance(Vec3(3, 0, 3)), 0.01f);
    EXPECT_GT(clearance(Vec3(-3, 0, 3)), 1.4f);

    NavMeshAgent* agent = NavMeshAgent::create(NavMeshAgentParam());
    Node* walker = Node::create();
    walker->addComponent(agent);
    navMesh->addNavMeshAgent(agent);

    // The same call is made twice, first with the debug view off and then on, so the vertices
    // found later come from the second call.
    navMesh->debugDraw(director->getRenderer());
    EXPECT_TRUE(navMesh->getDebugDraw().getVertices().empty()) << "off by default";
    navMesh->setDebugDrawEnabled(true);
    navMesh->debugDraw(director->getRenderer());
    const NavMeshDebugDraw& debug = navMesh->getDebugDraw();
    ASSERT_FALSE(debug.getVertices().empty());
    const auto& primitives = debug.getPrimitives();
    const auto has = [&](NavMeshDebugDraw::Kind kind, bool depthMask)
    {
        // Asking for end > start keeps an empty primitive of the right kind from counting as
        // something drawn.
        return std::any_of(primitives.begin(), primitives.end(),
                           [&](const NavMeshDebugDraw::Primitive& p)
                           { return p.kind == kind && p.depthMask == depthMask && p.end > p.start; });
    };
    EXPECT_TRUE(has(NavMeshDebugDraw::Kind::TRIANGLES, true)) << "the obstacle's solid cylinder";
    EXPECT_TRUE(has(NavMeshDebugDraw::Kind::TRIANGLES, false)) << "the mesh, drawn without depth writes";
    EXPECT_TRUE(has(NavMeshDebugDraw::Kind::LINES, false));
    // The processed obstacle's colour, and the two-way connection's arc colour.
    const auto hasColor = [&](float r, float g, float b, float a)
    {
        return std::any_of(debug.getVertices().begin(), debug.getVertices().end(),
                           [&](const DebugVertex& v)
                           {
                               // Colours are compared as fractions of 255. The tolerance of 0.001
                               // is smaller than one colour step, 1/255 or about 0.0039, so
                               // neighbouring values are told apart.
                               return std::fabs(v.color.x - r / 255) < 1e-3f &&
                                      std::fabs(v.color.y - g / 255) < 1e-3f &&
                                      std::fabs(v.color.z - b / 255) < 1e-3f &&
                                      std::fabs(v.color.w - a / 255) < 1e-3f;
                           });
    };
    EXPECT_TRUE(hasColor(255, 192, 0, 192));
    EXPECT_TRUE(hasColor(192, 0, 128, 192));

    navMesh->removeNavMeshObstacle(obstacle);
    EXPECT_EQ(obstacle->getObstacleID(), 0u);
}

TEST_F(SimulationTest, DebugGeometryStopsAtSixteenBitVertexCounts)
{
    NavMeshDebugDraw draw;
    draw.begin(DU_DRAW_LINES, 2.0f);
    // 70,000 vertices go past the largest 16-bit index, 65,535. The surplus has to be dropped
    // while the one open primitive still closes at the limit.
    for (int i = 0; i < 70000; ++i)
        draw.vertex(static_cast<float>(i), 0, 0, duRGBA(255, 0, 0, 255));
    draw.end();
    EXPECT_EQ(draw.getVertices().size(), NavMeshDebugDraw::MAX_VERTICES);
    ASSERT_EQ(draw.getPrimitives().size(), 1u);
    EXPECT_EQ(draw.getPrimitives()[0].end, 65535);
    EXPECT_FLOAT_EQ(draw.getVertices()[0].color.x, 1.0f);
    EXPECT_FLOAT_EQ(draw.getPrimitives()[0].size, 2.0f);
}

TEST_F(SimulationTest, NavigationMeshesRefuseBadGeometry)
{
    EXPECT_EQ(NavMesh::create({}, {}), nullptr);
    // Nine floats make three vertices, so only the indices 0 to 2 exist and 7 has to be refused.
    EXPECT_EQ(NavMesh::create({0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 1, 7}), nullptr);
    NavMeshGeomData geom;
    // Fills the connection list to its limit, where each call must succeed, so the refusal after
    // the loop can only be due to the count.
    for (int i = 0; i < NavMeshGeomData::MAX_OFFMESH_CONNECTIONS; ++i)
        ASSERT_TRUE(geom.addConnection(Vec3(), Vec3(1, 0, 0), 0.5f, false));
    EXPECT_FALSE(geom.addConnection(Vec3(), Vec3(1, 0, 0), 0.5f, false));
}

// ---- Physics
// ------------------------------------------------------------------------------------------------

TEST_F(SimulationTest, ABodyFallsOntoAStaticBoxAndBothCallbacksHearTheContact)
{
    Physics3DWorldDes des;
    des.isDebugDrawEnabled = true;
    Physics3DWorld* world = Physics3DWorld::create(des);
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->isDebugDrawEnabled());

    Physics3DRigidBodyDes groundDes;
    groundDes.shape.reset(Physics3DShape::createBox(Vec3(5, 0.5f, 5)));
    // Element 13 is the y translation. The box's half height is 0.5, so lowering its centre by 0.5
    // puts its top face at y = 0.
    groundDes.originalTransform.m[13] = -0.5f;
    Physics3DRigidBody* ground = Physics3DRigidBody::create(groundDes);
    ASSERT_NE(ground, nullptr);
    Physics3DRigidBodyDes boxDes;
    boxDes.mass = 1.0f;
    boxDes.shape.reset(Physics3DShape::createBox(Vec3(0.5f, 0.5f, 0.5f)));
    Physics3DRigidBody* box = Physics3DRigidBody::create(boxDes);
    ASSERT_NE(box, nullptr);

    int groundHits = 0, boxHits = 0;
    Vec3 normal;
    ground->setCollisionCallback(
        [&](const Physics3DCollisionInfo& info)
        {
            ++groundHits;
            // A contact report may come without points, so the normal is taken only when there is
            // one.
            if (!info.collisionPointList.empty())
                normal = info.collisionPointList[0].worldNormalOnB;
        });
    box->setCollisionCallback(
        [&](const Physics3DCollisionInfo& info)
        {
            ++boxHits;
            // The box may be either side of the pair, so both are accepted.
            EXPECT_TRUE(info.objA == box || info.objB == box);
        });
    world->addPhysics3DObject(ground);

    Scene* scene = Scene::create();
    scene->setPhysics3DWorld(world);
    Node* crate = Node::create();
    crate->setPosition3D(Vec3(0, 5, 0));
    scene->addChild(crate);
    Physics3DComponent* component = Physics3DComponent::create(box);
    crate->addComponent(component);
    // Registering the component also adds its body to the world, which together with the ground
    // makes two objects.
    world->addPhysics3DComponent(component);
    EXPECT_EQ(world->getPhysicsObjects().size(), 2u);

    // The crate's underside starts at 4.5, so a single step shows movement but cannot reach the
    // ground.
    scene->stepSimulation(1.0f / 60.0f);
    EXPECT_LT(crate->getPosition3D().y, 5.0f) << "falling";
    EXPECT_EQ(groundHits, 0);
    // 240 steps are 4 seconds. Under a gravity of about 9.8 the fall of 4.5 units takes just under
    // one, which leaves time to settle with the centre at 0.5.
    for (int frame = 0; frame < 240; ++frame)
        scene->stepSimulation(1.0f / 60.0f);
    EXPECT_NEAR(crate->getPosition3D().y, 0.5f, 0.05f) << "resting on the box";
    EXPECT_NEAR(crate->getPosition3D().x, 0.0f, 0.05f);
    EXPECT_GT(groundHits, 0);
    EXPECT_EQ(groundHits, boxHits);
    // The normal's sign depends on which body is B, so only its size along y is checked.
    EXPECT_NEAR(std::fabs(normal.y), 1.0f, 1e-3f);

    // The node moved by hand carries the body with it before the next step.
    crate->setPosition3D(Vec3(20, 3, 0));
    scene->stepSimulation(1.0f / 60.0f);
    // Element 12 is the x translation. Gravity changes y during the step but not x, so x shows the
    // node's position exactly.
    EXPECT_NEAR(box->getWorldTransform().m[12], 20.0f, 1e-3f);

    world->debugDraw(director->getRenderer());
    ASSERT_NE(world->getDebugDrawer(), nullptr);
    // Each of the 24 edges is a line of two vertices, so at least 48 are expected; contacts may
    // add more.
    EXPECT_GE(world->getDebugDrawer()->getVertices().size(), 24u * 2u) << "two boxes of twelve edges";
    world->setDebugDrawEnable(false);
    EXPECT_FALSE(world->isDebugDrawEnabled());

    world->removePhysics3DComponent(component);
    EXPECT_EQ(world->getPhysicsObjects().size(), 1u);
}

TEST_F(SimulationTest, AColliderReportsWhatEntersItWithoutStoppingIt)
{
    Physics3DWorld* world = Physics3DWorld::create();
    Physics3DRigidBodyDes ballDes;
    ballDes.mass = 1.0f;
    ballDes.shape.reset(Physics3DShape::createSphere(0.25f));
    ballDes.originalTransform.m[13] = 2.0f;
    Physics3DRigidBody* ball = Physics3DRigidBody::create(ballDes);
    Mat4 below;
    // The zone reaches from y = -1.5 to -0.5, below the ball's start at 2.
    below.m[13] = -1.0f;
    Physics3DCollider* zone = Physics3DCollider::create(Physics3DShape::createBox(Vec3(2, 0.5f, 2)), below);
    ASSERT_NE(zone, nullptr);
    int entered = 0;
    zone->setCollisionCallback([&](const Physics3DCollisionInfo&) { ++entered; });
    world->addPhysics3DObject(ball);
    world->addPhysics3DObject(zone);
    for (int frame = 0; frame < 120; ++frame)
        world->stepSimulate(1.0f / 60.0f);
    EXPECT_GT(entered, 0);
    // At a centre below -1.75 the ball of radius 0.25 has left the zone entirely, so below -2 it
    // has passed right through.
    EXPECT_LT(ball->getWorldTransform().m[13], -2.0f) << "fell through the trigger";
    EXPECT_EQ(Physics3DRigidBody::create(Physics3DRigidBodyDes()), nullptr) << "no shape";
    EXPECT_EQ(Physics3DCollider::create(nullptr), nullptr);
}

} // namespace
} // namespace kiln::testing
