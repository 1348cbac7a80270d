/*
 * Checks how lights register with a scene and how a direction becomes a node rotation. A light is
 * listed from entering a running scene until it exits, so the first test moves lights in and out
 * with onEnter, onExit and removeChild and reads the list after each step. The second goes from
 * direction to rotation and back to a direction in world space.
 */
#include <cmath>

#include "engine/2d/Light.h"
#include "engine/2d/Scene.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

class LightTest : public SceneGraphTest
{
};

TEST_F(LightTest, LightsAreListedOnceWhileInTheRunningScene)
{
    RefPtr<Scene> scene(Scene::create());
    RefPtr<Node> branch(Node::create());
    // The branch owns both lights once they are added, so the plain pointers are good only while
    // it holds them.
    auto* sun = DirectionLight::create(Vec3(0, 0, -1), Color3B::WHITE);
    auto* lamp = PointLight::create(Vec3(1, 2, 3), Color3B::RED, 50);
    branch->addChild(sun);
    branch->addChild(lamp);
    EXPECT_TRUE(scene->getLights().empty()) << "a branch outside any scene lists nothing";

    scene->addChild(branch.get());
    EXPECT_TRUE(scene->getLights().empty()) << "the scene is not running yet";
    // Entering reaches the lights through the branch, and the list follows the order of the
    // children.
    scene->onEnter();
    EXPECT_THAT(scene->getLights(), ElementsAre(sun, lamp));

    sun->onExit();
    // The second onEnter comes without an onExit between. Listing the light again would make it
    // count twice.
    sun->onEnter();
    sun->onEnter();
    EXPECT_THAT(scene->getLights(), ElementsAre(lamp, sun)) << "re-entering lists the light once, at the end";

    branch->removeChild(lamp);
    EXPECT_THAT(scene->getLights(), ElementsAre(sun));
    scene->onExit();
    EXPECT_TRUE(scene->getLights().empty());
}

TEST_F(LightTest, DirectionsTurnTheNodesMinusZAxis)
{
    struct Case
    {
        Vec3 direction;
        Vec3 rotation;
    };
    // The rotations are in degrees and turn (0, 0, -1) into the direction. For (0, -0.6, -0.8) the
    // pitch is -asin(0.6) = -36.87, tilting the axis downwards.
    const Case cases[] = {
        {{0, 0, -1}, {0, 0, 0}},
        {{1, 0, 0}, {0, -90, 0}},
        {{0, -0.6f, -0.8f}, {-36.869896f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        RefPtr<DirectionLight> light(DirectionLight::create(c.direction, Color3B::WHITE));
        const Vec3 rotation = light->getRotation3D();
        EXPECT_NEAR(rotation.x, c.rotation.x, 1e-4f);
        EXPECT_NEAR(rotation.y, c.rotation.y, 1e-4f);
        EXPECT_NEAR(rotation.z, 0.0f, 1e-4f);
    }
    // Already of length 1, as 0.2304 + 0.36 + 0.4096 = 1, so it can be compared with the result
    // directly.
    const Vec3 unit(0.48f, -0.6f, -0.64f);
    RefPtr<Node> parent(Node::create());
    // The parent is moved but not turned: its position must not leak into the direction.
    parent->setPosition3D(Vec3(10, 20, 30));
    auto* spot = SpotLight::create(unit, Vec3(1, 1, 1), Color3B::BLUE, 0.5f, 1.0f, 80);
    parent->addChild(spot);
    const Vec3 world = spot->getDirectionInWorld();
    EXPECT_NEAR(world.x, unit.x, 1e-5f);
    EXPECT_NEAR(world.y, unit.y, 1e-5f);
    EXPECT_NEAR(world.z, unit.z, 1e-5f);
    EXPECT_EQ(spot->getLightType(), LightType::SPOT);
    // The cone angles are given in radians, the inner one first.
    EXPECT_FLOAT_EQ(spot->getCosInnerAngle(), std::cos(0.5f));
    EXPECT_FLOAT_EQ(spot->getCosOuterAngle(), std::cos(1.0f));
    EXPECT_EQ(spot->getColor(), Color3B::BLUE);
    EXPECT_EQ(spot->getPosition3D(), Vec3(1, 1, 1));
    EXPECT_EQ(AmbientLight::create(Color3B::GRAY)->getLightType(), LightType::AMBIENT);
}

} // namespace
} // namespace kiln::testing
