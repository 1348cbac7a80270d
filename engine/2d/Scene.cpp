#include "engine/2d/Scene.h"

#include <algorithm>

#include "engine/base/StringUtils.h"

namespace kiln
{

Scene* Scene::create()
{
    auto* scene = new Scene();
    if (scene->init())
    {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene::Scene()
{
    _defaultCamera = Camera::create();
    addChild(_defaultCamera);
}

Scene::~Scene() = default;

void Scene::addChild(Node* child, int localZOrder)
{
    const bool adopted = child != nullptr && child->getParent() == nullptr && child != this;
    Node::addChild(child, localZOrder);
    if (adopted)
    {
        if (auto* camera = dynamic_cast<Camera*>(child))
        {
            _cameras.push_back(camera);
            _cameraOrderDirty = true;
        }
    }
}

void Scene::removeChild(Node* child, bool doCleanup)
{
    if (auto* camera = dynamic_cast<Camera*>(child))
    {
        auto found = std::find(_cameras.begin(), _cameras.end(), camera);
        if (found != _cameras.end())
        {
            _cameras.erase(found);
        }
        if (camera == _defaultCamera)
        {
            _defaultCamera = nullptr;
        }
    }
    Node::removeChild(child, doCleanup);
}

const std::vector<Camera*>& Scene::getCameras()
{
    if (_cameraOrderDirty)
    {
        std::stable_sort(_cameras.begin(), _cameras.end(),
                         [](const Camera* a, const Camera* b)
                         { return a->getRenderOrder() < b->getRenderOrder(); });
        _cameraOrderDirty = false;
    }
    return _cameras;
}

void Scene::stepPhysicsAndNavigation(float) {}

void Scene::render(Renderer* renderer, const Mat4& eyeTransform, const Mat4*)
{
    visit(renderer, eyeTransform, 0);
}

std::string Scene::getDescription() const
{
    return StringUtils::format("<Scene | tag = %d>", _tag);
}

} // namespace kiln
