/*
 * Keeps a scene's camera list and draws the node tree once for each visible camera in it. The list
 * is filled through addCamera and removeCamera, which Camera reaches as a friend, and is sorted
 * lazily when getCameras finds the order dirty. For each camera, render makes it the visiting
 * camera, loads its matrix, visits the tree and flushes the renderer before moving on; physics
 * debug lines follow after the last camera. init makes the default camera that removeAllChildren,
 * projection events and the debug drawing fall back on, and create runs it before handing the
 * scene out.
 */
#include "engine/2d/Scene.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/StringUtils.h"
#include "engine/renderer/Renderer.h"

namespace kiln
{

Scene* Scene::create()
{
    auto* scene = new Scene();
    if (!scene->init())
    {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

Scene::Scene()
{
    _cameras.clear();
    _cameraOrderDirty = true;
    // The lambda captures a raw this, so the listener must not outlive the scene. Holding a
    // reference here gives the destructor the pointer it needs to unregister it.
    _projectionListener.reset(_eventDispatcher->addCustomEventListener(
        Director::EVENT_PROJECTION_CHANGED, [this](EventCustom* event) { onProjectionChanged(event); }));
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    Camera::setVisitingCamera(nullptr);
}

Scene::~Scene()
{
    if (_projectionListener && _eventDispatcher)
    {
        _eventDispatcher->removeEventListener(_projectionListener.get());
    }
    _projectionListener = nullptr;
    // The cameras outlive this body (the node part releases them): they must not reach back.
    for (Camera* camera : _cameras)
    {
        camera->_scene = nullptr;
    }
    _cameras.clear();
}

bool Scene::init()
{
    if (_defaultCamera == nullptr)
    {
        _defaultCamera.reset(Camera::create());
        addChild(_defaultCamera);
    }
    setContentSize(_director->getWinSize());
    return true;
}

std::string Scene::getDescription() const
{
    return StringUtils::format("<Scene | tag = %d>", _tag);
}

void Scene::removeAllChildren()
{
    Node::removeAllChildren();
    // The scene's own reference keeps the camera alive while the base class drops the children, so
    // the same object goes back in.
    if (_defaultCamera)
    {
        addChild(_defaultCamera);
    }
}

const std::vector<Camera*>& Scene::getCameras()
{
    if (_cameraOrderDirty)
    {
        // Cameras of equal order keep the sequence they joined in: A, B, C with orders 1, 0, 1
        // come out as B, A, C.
        std::stable_sort(_cameras.begin(), _cameras.end(),
                         [](const Camera* a, const Camera* b)
                         { return a->getRenderOrder() < b->getRenderOrder(); });
        _cameraOrderDirty = false;
    }
    return _cameras;
}

void Scene::addCamera(Camera* camera)
{
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end())
    {
        _cameras.push_back(camera);
        _cameraOrderDirty = true;
    }
}

void Scene::removeCamera(Camera* camera)
{
    auto found = std::find(_cameras.begin(), _cameras.end(), camera);
    if (found != _cameras.end())
    {
        // Erasing keeps the relative order of the rest, so a sorted list stays sorted and the
        // dirty flag can be left alone.
        _cameras.erase(found);
    }
}

void Scene::render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection)
{
    const Mat4& transform = getNodeToParentTransform();
    const Mat4 eyeInverse = eyeTransform.getInversed();
    // A copy: a camera entering or leaving during a visit changes the list.
    const std::vector<Camera*> cameras = getCameras();
    for (Camera* camera : cameras)
    {
        if (!camera->isVisible())
        {
            continue;
        }
        Camera::setVisitingCamera(camera);
        if (eyeProjection != nullptr)
        {
            // Multiplying this product by the camera's own projection on the right gives back the
            // eye projection.
            camera->setAdditionalProjection(*eyeProjection * camera->getProjectionMatrix().getInversed());
        }
        // Setting the same matrix again would only mark the camera moved and its culling results stale.
        const Mat4* current = camera->getAdditionalTransform();
        if (current == nullptr || *current != eyeInverse)
        {
            camera->setAdditionalTransform(&eyeInverse);
        }
        _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, camera->getViewProjectionMatrix());
        camera->apply();
        camera->clearBackground();
        visit(renderer, transform, 0);
        if (_navMesh != nullptr && camera == _navMeshDebugCamera.get())
            _navMesh->debugDraw(renderer);
        // Flushed inside the loop, so that this camera's commands are drawn before the next camera
        // applies its state and clears.
        renderer->render();
        _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    }

    if (_physics3DWorld != nullptr && _physics3DWorld->isDebugDrawEnabled())
    {
        Camera* camera =
            _physics3dDebugCamera != nullptr ? _physics3dDebugCamera.get() : _defaultCamera.get();
        if (camera != nullptr)
        {
            // The loop has popped its matrices, so the camera is set up again. There is no
            // clearBackground here: the lines go over the finished picture.
            Camera::setVisitingCamera(camera);
            _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION,
                                  camera->getViewProjectionMatrix());
            camera->apply();
            _physics3DWorld->debugDraw(renderer);
            renderer->render();
            _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        }
    }
    Camera::setVisitingCamera(nullptr);
}

void Scene::stepSimulation(float deltaTime)
{
    if (_physics3DWorld != nullptr)
        _physics3DWorld->stepSimulate(deltaTime);
    if (_navMesh != nullptr)
        _navMesh->update(deltaTime);
}

void Scene::onProjectionChanged(EventCustom*)
{
    if (_defaultCamera != nullptr)
    {
        // Only the default camera is set up anew; other cameras keep the projection they have.
        _defaultCamera->initDefault();
    }
}

} // namespace kiln
