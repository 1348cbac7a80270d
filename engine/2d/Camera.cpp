#include "engine/2d/Camera.h"

#include <algorithm>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"

namespace kiln
{

Camera* Camera::s_visitingCamera = nullptr;
Viewport Camera::s_defaultViewport;

// ---- Brushes ------------------------------------------------------------------------------------------

CameraBackgroundBrush* CameraBackgroundBrush::createNoneBrush()
{
    auto* brush = new CameraBackgroundBrush();
    if (!brush->init())
    {
        delete brush;
        return nullptr;
    }
    brush->autorelease();
    return brush;
}

void CameraBackgroundBrush::drawBackground(Camera*) {}

// ---- Creation -----------------------------------------------------------------------------------------

Camera* Camera::create()
{
    auto* camera = new Camera();
    camera->initDefault();
    camera->autorelease();
    return camera;
}

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane)
{
    auto* camera = new Camera();
    camera->_fieldOfView = fieldOfView;
    camera->_nearPlane = nearPlane;
    camera->_farPlane = farPlane;
    Mat4::createPerspective(fieldOfView, aspectRatio, nearPlane, farPlane, &camera->_projection);
    camera->_viewProjectionDirty = true;
    camera->autorelease();
    return camera;
}

Camera::~Camera()
{
    if (_scene != nullptr)
    {
        _scene->removeCamera(this);
    }
}

Camera* Camera::getDefaultCamera()
{
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene != nullptr ? scene->getDefaultCamera() : nullptr;
}

void Camera::initDefault()
{
    const Size size = _director->getWinSize();
    if (size.width > 0.0f && size.height > 0.0f)
    {
        switch (_director->getProjection())
        {
        case Director::Projection::_3D:
        {
            const float zeye = _director->getZEye();
            _fieldOfView = 60.0f;
            _nearPlane = 0.5f;
            _farPlane = zeye + size.height / 2.0f;
            Mat4::createPerspective(_fieldOfView, size.width / size.height, _nearPlane, _farPlane,
                                    &_projection);
            _viewProjectionDirty = true;
            setPosition3D(Vec3(size.width / 2.0f, size.height / 2.0f, zeye));
            lookAt(Vec3(size.width / 2.0f, size.height / 2.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f));
            break;
        }
        case Director::Projection::_2D:
            _fieldOfView = 60.0f;
            _nearPlane = -1024.0f;
            _farPlane = 1024.0f;
            Mat4::createOrthographic(size.width, size.height, _nearPlane, _farPlane, &_projection);
            _viewProjectionDirty = true;
            setPosition3D(Vec3(size.width / 2.0f, size.height / 2.0f, 0.0f));
            setRotation3D(Vec3(0.0f, 0.0f, 0.0f));
            break;
        default:
            break;
        }
    }
    setDepth(0);
}

void Camera::setDepth(std::int8_t depth)
{
    if (_depth == depth)
    {
        return;
    }
    _depth = depth;
    if (_scene != nullptr)
    {
        _scene->setCameraOrderDirty();
    }
}

// ---- View and projection ------------------------------------------------------------------------------

const Mat4& Camera::getViewMatrix() const
{
    const Mat4 viewInv = getNodeToWorldTransform();
    if (viewInv != _viewInv)
    {
        _viewProjectionDirty = true;
        _viewInv = viewInv;
        _view = viewInv.getInversed();
    }
    return _view;
}

const Mat4& Camera::getViewProjectionMatrix() const
{
    getViewMatrix();
    if (_viewProjectionDirty)
    {
        _viewProjectionDirty = false;
        Mat4::multiply(_projection, _view, &_viewProjection);
    }
    return _viewProjection;
}

void Camera::setAdditionalProjection(const Mat4& matrix)
{
    _projection = matrix * _projection;
    _viewProjectionDirty = true;
    getViewProjectionMatrix();
}

Vec2 Camera::project(const Vec3& worldPoint) const
{
    const Size size = _director->getWinSize();
    Vec4 clip(worldPoint.x, worldPoint.y, worldPoint.z, 1.0f);
    getViewProjectionMatrix().transformVector(&clip);
    return {size.width * (clip.x / clip.w + 1.0f) * 0.5f, size.height * (clip.y / clip.w + 1.0f) * 0.5f};
}

Vec3 Camera::unproject(const Vec3& windowPoint) const
{
    Vec3 result;
    unproject(_director->getWinSize(), &windowPoint, &result);
    return result;
}

namespace
{

Vec3 throughInverse(const Mat4& viewProjection, const Vec4& clip)
{
    Vec4 v = clip;
    viewProjection.getInversed().transformVector(&v);
    if (v.w != 0.0f)
    {
        v.x /= v.w;
        v.y /= v.w;
        v.z /= v.w;
    }
    return {v.x, v.y, v.z};
}

} // namespace

void Camera::unproject(const Size& viewport, const Vec3* windowPoint, Vec3* worldPoint) const
{
    if (windowPoint == nullptr || worldPoint == nullptr)
    {
        return;
    }
    const Vec4 clip(2.0f * windowPoint->x / viewport.width - 1.0f,
                    2.0f * windowPoint->y / viewport.height - 1.0f, 2.0f * windowPoint->z - 1.0f, 1.0f);
    *worldPoint = throughInverse(getViewProjectionMatrix(), clip);
}

Vec3 Camera::unprojectGL(const Vec3& windowPoint) const
{
    const Size size = _director->getWinSize();
    const Vec4 clip(2.0f * windowPoint.x / size.width - 1.0f, 2.0f * windowPoint.y / size.height - 1.0f,
                    windowPoint.z, 1.0f);
    return throughInverse(getViewProjectionMatrix(), clip);
}

float Camera::getDepthInView(const Mat4& transform) const
{
    const Mat4 inverse = getNodeToWorldTransform().getInversed();
    const float* i = inverse.m;
    const float* t = transform.m;
    return -(i[2] * t[12] + i[6] * t[13] + i[10] * t[14] + i[14]);
}

void Camera::lookAt(const Vec3& target, const Vec3& up)
{
    Vec3 upv = up;
    upv.normalize();
    Vec3 zaxis = getPosition3D() - target;
    zaxis.normalize();
    Vec3 xaxis;
    Vec3::cross(upv, zaxis, &xaxis);
    xaxis.normalize();
    Vec3 yaxis;
    Vec3::cross(zaxis, xaxis, &yaxis);
    yaxis.normalize();

    Mat4 rotation;
    rotation.m[0] = xaxis.x;
    rotation.m[1] = xaxis.y;
    rotation.m[2] = xaxis.z;
    rotation.m[4] = yaxis.x;
    rotation.m[5] = yaxis.y;
    rotation.m[6] = yaxis.z;
    rotation.m[8] = zaxis.x;
    rotation.m[9] = zaxis.y;
    rotation.m[10] = zaxis.z;
    Quaternion quaternion;
    Quaternion::createFromRotationMatrix(rotation, &quaternion);
    quaternion.normalize();
    setRotationQuat(quaternion);
}

// ---- Scene membership and passes ----------------------------------------------------------------------

void Camera::setScene(Scene* scene)
{
    if (_scene == scene)
    {
        return;
    }
    if (_scene != nullptr)
    {
        _scene->removeCamera(this);
        _scene = nullptr;
    }
    if (scene != nullptr)
    {
        _scene = scene;
        scene->addCamera(this);
    }
}

void Camera::onEnter()
{
    if (_scene == nullptr)
    {
        if (Scene* scene = getScene())
        {
            setScene(scene);
        }
    }
    Node::onEnter();
}

void Camera::onExit()
{
    setScene(nullptr);
    Node::onExit();
}

void Camera::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    _viewProjectionUpdated = _transformUpdated;
    Node::visit(renderer, parentTransform, parentFlags);
}

void Camera::updateTransform()
{
    const Size size = _director->getWinSize();
    if (size.width <= 0.0f || size.height <= 0.0f)
    {
        return;
    }
    switch (_director->getProjection())
    {
    case Director::Projection::_3D:
        Mat4::createPerspective(_fieldOfView, size.width / size.height, _nearPlane, _farPlane, &_projection);
        break;
    case Director::Projection::_2D:
        Mat4::createOrthographic(size.width, size.height, _nearPlane, _farPlane, &_projection);
        break;
    default:
        break;
    }
    _viewProjectionDirty = true;
}

void Camera::apply()
{
    _viewProjectionUpdated = _transformUpdated;
    if (Renderer* renderer = _director->getRenderer())
    {
        renderer->setViewport(s_defaultViewport.left, s_defaultViewport.bottom, s_defaultViewport.width,
                              s_defaultViewport.height);
    }
}

void Camera::clearBackground()
{
    if (_backgroundBrush)
    {
        _backgroundBrush->drawBackground(this);
    }
}

} // namespace kiln
