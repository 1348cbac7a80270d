/*
 * Checks how a scene draws once per camera and how a protected node keeps a second, hidden list of
 * children. The camera tests run on a headless 960 by 640 view in 2D projection: scenes enter by
 * hand, a spy node logs the visiting camera at each draw, and expected matrices and points are
 * worked out from that view size. The protected-node tests need no view and mostly read state
 * back, or compare the order of entries in a shared string log. Both fixtures build on a base that
 * starts a new engine per test, so nodes must be let go before that base tears down.
 */
#include <cmath>

#include "engine/2d/Camera.h"
#include "engine/2d/PropertyActions.h"
#include "engine/2d/ProtectedNode.h"
#include "engine/2d/Scene.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/Renderer.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

// Records which camera was visiting each time it was drawn.
class CameraSpy : public Node
{
public:
    // The spy keeps the raw pointer, so the vector must outlive every draw. The node is
    // autoreleased: a parent or a RefPtr has to hold it before the pool is drained.
    static CameraSpy* create(std::vector<const Camera*>* seen)
    {
        auto* node = new CameraSpy(seen);
        node->autorelease();
        return node;
    }
    void draw(Renderer*, const Mat4&, std::uint32_t) override
    {
        // One entry per draw call, so the vector's length is the number of passes that reached the
        // node and its order is the order of the passes.
        _seen->push_back(Camera::getVisitingCamera());
    }

private:
    explicit CameraSpy(std::vector<const Camera*>* seen) : _seen(seen) {}
    std::vector<const Camera*>* _seen;
};

class SceneCameraTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        // The base comes first because attachView works on the startup object it creates.
        SceneGraphTest::SetUp();
        attachView(960, 640);
        director->setProjection(Director::Projection::_2D);
    }

    // Does by hand what running a scene would do, without making it the director's current one.
    // The returned raw pointer stays valid until TearDown because _running holds a reference, even
    // if a test drains the pool.
    Scene* runScene()
    {
        Scene* scene = Scene::create();
        scene->onEnter();
        scene->onEnterTransitionFinished();
        _running.push_back(RefPtr<Scene>(scene));
        return scene;
    }

    void TearDown() override
    {
        // Scenes leave and are released while the director still exists; the base TearDown
        // destroys the startup object, and the services that nodes use go with it.
        for (auto& scene : _running)
        {
            scene->onExit();
        }
        _running.clear();
        SceneGraphTest::TearDown();
    }

    void render(Scene* scene) { scene->render(director->getRenderer(), Mat4::IDENTITY, nullptr); }

    std::vector<RefPtr<Scene>> _running;
};

TEST_F(SceneCameraTest, DefaultCameraJoinsWhenTheSceneEnters)
{
    RefPtr<Scene> scene(Scene::create());
    EXPECT_TRUE(scene->getCameras().empty()) << "cameras join as they enter";
    // The camera is already a child before the scene enters, yet the camera list is empty: being
    // listed follows onEnter and onExit, not parenthood.
    Camera* camera = scene->getDefaultCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getParent(), scene.get());
    EXPECT_EQ(scene->getContentSize(), Size(960, 640));
    scene->onEnter();
    ASSERT_EQ(scene->getCameras().size(), 1u);
    EXPECT_EQ(camera->getDepth(), 0);
    EXPECT_EQ(camera->getCameraFlag(), CameraFlag::DEFAULT);
    EXPECT_EQ(camera->getPosition3D(), Vec3(480, 320, 0));
    Mat4 ortho;
    // Width and height are the view's, so the camera sits at half of each, (480, 320), and the
    // point under it must project to the window's centre.
    Mat4::createOrthographic(960, 640, -1024, 1024, &ortho);
    EXPECT_EQ(camera->getProjectionMatrix(), ortho);
    const Vec2 centre = camera->project(Vec3(480, 320, 0));
    EXPECT_NEAR(centre.x, 480, 1e-3f);
    EXPECT_NEAR(centre.y, 320, 1e-3f);
    scene->onExit();
    EXPECT_TRUE(scene->getCameras().empty());
}

TEST_F(SceneCameraTest, SceneAnchorsAtItsCentreButSitsAtItsOrigin)
{
    RefPtr<Scene> scene(Scene::create());
    EXPECT_EQ(scene->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    // Ignoring the anchor for position is what keeps this an identity; otherwise the centred
    // anchor would shift the children by half the scene's size.
    EXPECT_TRUE(scene->getNodeToParentTransform().isIdentity());
    EXPECT_EQ(scene->getDescription(), "<Scene | tag = -1>");
}

TEST_F(SceneCameraTest, RemoveAllChildrenKeepsTheDefaultCamera)
{
    Scene* scene = runScene();
    scene->addChild(Node::create());
    scene->removeAllChildren();
    ASSERT_EQ(scene->getChildrenCount(), 1);
    EXPECT_EQ(scene->getChildren()[0], scene->getDefaultCamera());
    // A surviving camera that no longer drew would pass the checks above, so a spy confirms that
    // exactly one pass still happens.
    std::vector<const Camera*> seen;
    scene->addChild(CameraSpy::create(&seen));
    render(scene);
    EXPECT_THAT(seen, ElementsAre(scene->getDefaultCamera()));
}

TEST_F(SceneCameraTest, RendersOncePerVisibleCameraInCameraOrder)
{
    Scene* scene = runScene();
    std::vector<const Camera*> seen;
    CameraSpy* spy = CameraSpy::create(&seen);
    // Bit 1 matches the default camera and bit 2 the USER1 cameras, so all four cameras of this
    // test draw the spy.
    spy->setCameraMask(1 | 2);
    scene->addChild(spy);

    Camera* late = Camera::create();
    late->setCameraFlag(CameraFlag::USER1);
    Camera* early = Camera::createPerspective(60, 1.5f, 1, 100);
    early->setCameraFlag(CameraFlag::USER1);
    Camera* sameDepth = Camera::create();
    sameDepth->setCameraFlag(CameraFlag::USER1);
    scene->addChild(late);
    scene->addChild(early);
    scene->addChild(sameDepth);
    // No depth is set on either camera. The one from createPerspective comes out one below the one
    // from create, so it draws first although it was added second.
    EXPECT_EQ(early->getRenderOrder(), 32511);
    EXPECT_EQ(late->getRenderOrder(), 32512);

    // Starts from an empty viewport, so the 960 by 640 found after the render must have been set
    // by the render itself.
    director->getRenderer()->setViewport(0, 0, 0, 0);
    render(scene);
    EXPECT_THAT(seen, ElementsAre(early, scene->getDefaultCamera(), late, sameDepth))
        << "by depth; equal depths in the order they entered";
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr);
    const Renderer::Viewport& viewport = director->getRenderer()->getViewport();
    EXPECT_EQ(std::vector<long long>({viewport.x, viewport.y, viewport.w, viewport.h}),
              std::vector<long long>({0, 0, 960, 640}))
        << "each camera pass draws into the view's default viewport";

    seen.clear();
    late->setVisible(false);
    // Mask 2 shuts out the default camera and late is hidden, which leaves two of the four passes.
    spy->setCameraMask(2);
    render(scene);
    EXPECT_THAT(seen, ElementsAre(early, sameDepth)) << "a hidden camera is skipped; the mask filters";

    scene->removeChild(early);
    // Four cameras less the removed one: the hidden camera still counts, since visibility affects
    // drawing and not membership.
    EXPECT_EQ(scene->getCameras().size(), 3u) << "a camera leaving the scene leaves its list";
}

TEST_F(SceneCameraTest, ProjectionChangesReachTheDefaultCameraOnly)
{
    Scene* scene = runScene();
    Camera* user = Camera::createPerspective(30, 1, 1, 10);
    scene->addChild(user);
    const Mat4 userProjection = user->getProjectionMatrix();
    director->setProjection(Director::Projection::_3D);
    Mat4 perspective;
    // The far plane is the eye distance plus 320, half the view's height. The aspect is 960 / 640
    // = 1.5.
    Mat4::createPerspective(60, 960.0f / 640.0f, 0.5f, director->getZEye() + 320, &perspective);
    EXPECT_EQ(scene->getDefaultCamera()->getProjectionMatrix(), perspective);
    EXPECT_EQ(scene->getDefaultCamera()->getPosition3D(), Vec3(480, 320, director->getZEye()));
    EXPECT_EQ(user->getProjectionMatrix(), userProjection);
    const Vec2 centre = scene->getDefaultCamera()->project(Vec3(480, 320, 0));
    EXPECT_NEAR(centre.x, 480, 1e-2f);
    EXPECT_NEAR(centre.y, 320, 1e-2f);
}

TEST_F(SceneCameraTest, ViewProjectionFollowsTheCameraAndUnprojectInverts)
{
    Scene* scene = runScene();
    Camera* camera = scene->getDefaultCamera();
    // Taken by value, so that moving the camera cannot change the matrix it is compared with.
    const Mat4 before = camera->getViewProjectionMatrix();
    camera->setPosition(500, 320);
    EXPECT_NE(camera->getViewProjectionMatrix(), before);
    const Vec2 moved = camera->project(Vec3(500, 320, 0));
    EXPECT_NEAR(moved.x, 480, 1e-3f) << "the camera's position is the window centre";
    // The reverse of the step above: the window's centre, x = 480, leads back to world x = 500,
    // where the camera now stands.
    const Vec3 world = camera->unproject(Vec3(480, 320, 0.5f));
    EXPECT_NEAR(world.x, 500, 1e-2f);
    EXPECT_NEAR(world.y, 320, 1e-2f);
}

// Culling projects through the view a pass drew with, even when the camera moves during the pass; before a
// pass starts, through the camera as it is.
TEST_F(SceneCameraTest, CullingProjectsThroughTheViewThePassStartedWith)
{
    Scene* scene = runScene();
    Camera* camera = scene->getDefaultCamera();
    const Vec3 point(500, 320, 0);
    Camera::setVisitingCamera(camera);
    // Applying fixes the view for this pass. The point projects to x = 500 at the start; after the
    // camera moves 20 to the right, project gives 480 while projectToScreen must stay at 500.
    camera->apply();
    const Vec2 atStart = camera->project(point);
    camera->setPosition(500, 320);
    EXPECT_NE(camera->project(point).x, atStart.x) << "the camera moved";
    EXPECT_EQ(camera->projectToScreen(point).x, atStart.x);
    EXPECT_EQ(camera->projectToScreen(point).y, atStart.y);

    // The next pass is not started yet: the camera as it is now.
    Camera::setVisitingCamera(camera);
    EXPECT_EQ(camera->projectToScreen(point).x, camera->project(point).x);
    // The visiting camera is static state, so it is cleared lest it leak into later tests.
    Camera::setVisitingCamera(nullptr);
}

TEST_F(SceneCameraTest, ScreenPointsHitTheNodesPlane)
{
    Scene* scene = runScene();
    Node* node = Node::create();
    node->setPosition(100, 100);
    scene->addChild(node);
    Vec3 hit;
    const Camera* camera = scene->getDefaultCamera();
    // The node stands at (100, 100), so screen (150, 120) is (50, 20) in its space, inside the 60
    // by 30 rectangle. Below, x = 170 gives 70, past the width.
    EXPECT_TRUE(isScreenPointInRect(Vec2(150, 120), camera, node->getWorldToNodeTransform(),
                                    Rect(0, 0, 60, 30), &hit));
    EXPECT_NEAR(hit.x, 50, 1e-2f);
    EXPECT_NEAR(hit.y, 20, 1e-2f);
    EXPECT_FALSE(isScreenPointInRect(Vec2(170, 120), camera, node->getWorldToNodeTransform(),
                                     Rect(0, 0, 60, 30), nullptr));
    EXPECT_FALSE(isScreenPointInRect(Vec2(150, 120), nullptr, Mat4::IDENTITY, Rect(0, 0, 60, 30), nullptr));
    // An empty rectangle is never hit, not even at its own corner. The hit pointer may be null
    // when only the answer matters.
    EXPECT_FALSE(isScreenPointInRect(Vec2(0, 0), camera, Mat4::IDENTITY, Rect(0, 0, 0, 30), nullptr));
}

TEST_F(SceneCameraTest, BackgroundBrushIsHeldUntilReplaced)
{
    RefPtr<Camera> camera(Camera::create());
    CameraBackgroundBrush* brush = CameraBackgroundBrush::createNoneBrush();
    camera->setBackgroundBrush(brush);
    // Draining drops the pool's reference, so the count of 1 that follows is the camera's own hold
    // on the brush.
    drain();
    EXPECT_EQ(brush->getReferenceCount(), 1u);
    EXPECT_EQ(brush->getBrushType(), CameraBackgroundBrush::BrushType::NONE);
    camera->clearBackground();
    camera->setBackgroundBrush(nullptr);
    EXPECT_EQ(camera->getBackgroundBrush(), nullptr);
    // Clearing must also work with no brush set.
    camera->clearBackground();
}

// ---- Protected children -------------------------------------------------------------------------------

class ProtectedNodeTest : public SceneGraphTest
{
protected:
    std::vector<std::string> log;
};

TEST_F(ProtectedNodeTest, OrdinaryOperationsDoNotSeeProtectedChildren)
{
    RefPtr<ProtectedNode> widget(ProtectedNode::create());
    Node* renderer = Node::create();
    widget->addProtectedChild(renderer, 0, 5);
    widget->addChild(Node::create(), 0, 6);
    EXPECT_EQ(widget->getChildrenCount(), 1);
    EXPECT_EQ(widget->getChildByTag(5), nullptr);
    EXPECT_EQ(widget->getProtectedChildByTag(5), renderer);
    EXPECT_EQ(renderer->getParent(), widget.get());
    widget->removeAllChildren();
    EXPECT_EQ(widget->getProtectedChildByTag(5), renderer);
    // The pool is not drained in this test, because renderer is a raw pointer that is still read
    // after its removal.
    widget->removeProtectedChildByTag(5);
    EXPECT_EQ(widget->getProtectedChildByTag(5), nullptr);
    EXPECT_EQ(renderer->getParent(), nullptr);
}

TEST_F(ProtectedNodeTest, DrawOrderInterleavesBothLists)
{
    RefPtr<ProtectedNode> widget(ProtectedNode::create());
    Node* self = LoggingNode::create(&log, "self");
    widget->addChild(self);
    RefPtr<ProtectedNode> root(ProtectedNode::create());
    class Drawn : public ProtectedNode
    {
    public:
        explicit Drawn(std::vector<std::string>* log) : _log(log) {}
        void draw(Renderer*, const Mat4&, std::uint32_t) override { _log->push_back("node.draw"); }
        std::vector<std::string>* _log;
    };
    auto drawn = RefPtr<Drawn>::adopt(new Drawn(&log));
    // Each list gets its children in a different order, plus first here and minus first below, so
    // the result shows sorting by z. At equal sign, ordinary children lie outside the protected
    // ones: before them below the node, after them above it.
    drawn->addChild(LoggingNode::create(&log, "ordinaryPlus"), 1);
    drawn->addChild(LoggingNode::create(&log, "ordinaryMinus"), -1);
    drawn->addProtectedChild(LoggingNode::create(&log, "protectedMinus"), -1);
    drawn->addProtectedChild(LoggingNode::create(&log, "protectedPlus"), 1);
    drawn->visit(director->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_THAT(log, ElementsAre("ordinaryMinus.draw", "protectedMinus.draw", "node.draw",
                                 "protectedPlus.draw", "ordinaryPlus.draw"));
}

TEST_F(ProtectedNodeTest, OpacityReachesProtectedChildrenWithoutTheCascade)
{
    RefPtr<ProtectedNode> widget(ProtectedNode::create());
    Node* renderer = Node::create();
    Node* content = Node::create();
    widget->addProtectedChild(renderer);
    widget->addChild(content);
    // Cascading is left off, so the ordinary child stays at 255 while the protected one takes 100.
    // Colour behaves the same way below.
    widget->setOpacity(100);
    EXPECT_EQ(renderer->getDisplayedOpacity(), 100);
    EXPECT_EQ(content->getDisplayedOpacity(), 255);
    widget->setColor(Color3B(0, 255, 0));
    EXPECT_EQ(renderer->getDisplayedColor(), Color3B(0, 255, 0));
    EXPECT_EQ(content->getDisplayedColor(), Color3B::WHITE);
}

TEST_F(ProtectedNodeTest, GlobalZAndCameraMaskReachProtectedChildren)
{
    RefPtr<ProtectedNode> widget(ProtectedNode::create());
    Node* renderer = Node::create();
    widget->addProtectedChild(renderer);
    // Gives the child a value of its own, so that setting the parent to the 0 it already has shows
    // whether the value is passed on regardless.
    renderer->setGlobalZOrder(3);
    widget->setGlobalZOrder(0);
    EXPECT_EQ(renderer->getGlobalZOrder(), 0.0f) << "re-applied even when the node's value did not change";
    widget->setCameraMask(4, true);
    EXPECT_EQ(renderer->getCameraMask(), 4);
}

TEST_F(ProtectedNodeTest, DestructionCleansUpProtectedChildrenEvenWhenNotRunning)
{
    RefPtr<Node> renderer(Node::create());
    {
        RefPtr<ProtectedNode> widget(ProtectedNode::create());
        widget->addProtectedChild(renderer);
        renderer->runAction(MoveBy::create(1, Vec2(1, 0)));
        renderer->schedule([](float) {}, "tick");
        // Releases the pool's hold on the widget, so that the closing brace destroys it. The
        // renderer survives through the outer RefPtr and can be inspected afterwards.
        drain();
    }
    EXPECT_EQ(renderer->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(renderer->isScheduled("tick"));
    EXPECT_EQ(renderer->getParent(), nullptr);
}

TEST_F(ProtectedNodeTest, LifeCycleReachesProtectedChildren)
{
    RefPtr<ProtectedNode> widget(ProtectedNode::create());
    widget->addProtectedChild(LoggingNode::create(&log, "renderer"));
    widget->onEnter();
    widget->onEnterTransitionFinished();
    widget->onExitTransitionStarted();
    widget->onExit();
    // Cleanup is a separate call that onExit does not make; the log would show a second cleanup
    // entry if it did.
    widget->cleanup();
    EXPECT_THAT(log, ElementsAre("renderer.enter", "renderer.entered", "renderer.exiting", "renderer.exit",
                                 "renderer.cleanup"));
}

} // namespace
} // namespace kiln::testing
