/*
 * Supplies the view through which a scene is drawn and the backdrop behind it. The view is the
 * inverse of the camera's world transform; it and its product with the projection are cached and
 * recomputed on demand, behind a byte comparison and a dirty flag. For a pass, setVisitingCamera
 * must come first because it ends the camera's pass; apply then keeps the matrix that
 * projectToScreen uses, and clearBackground lets the brush queue its drawing. Entering and exiting
 * the node tree keeps the scene's camera list in step.
 */
#include "engine/2d/Camera.h"

#include <algorithm>
#include <cstring>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Program.h"

namespace
{
constexpr kiln::Logger logger{"CAMERA"};
} // namespace

namespace kiln
{

// Not an owning pointer. Change it through setVisitingCamera, which also updates VisitingCamera's
// current camera; writing here alone would leave the two disagreeing.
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

CameraBackgroundSkyBoxBrush*
CameraBackgroundSkyBoxBrush::create(const std::string& positiveX, const std::string& negativeX,
                                    const std::string& positiveY, const std::string& negativeY,
                                    const std::string& positiveZ, const std::string& negativeZ)
{
    TextureCube* texture =
        TextureCube::create(positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ);
    if (texture == nullptr)
    {
        return nullptr;
    }
    // Clamping keeps linear filtering at a face's border from blending in texels of its opposite
    // edge, which would show as seams along the cube.
    backend::SamplerDescriptor sampler;
    sampler.minFilter = backend::SamplerFilter::LINEAR;
    sampler.magFilter = backend::SamplerFilter::LINEAR;
    sampler.sAddressMode = backend::SamplerAddressMode::CLAMP_TO_EDGE;
    sampler.tAddressMode = backend::SamplerAddressMode::CLAMP_TO_EDGE;
    texture->setTexParameters(sampler);

    auto* brush = new CameraBackgroundSkyBoxBrush();
    if (!brush->init())
    {
        delete brush;
        return nullptr;
    }
    // Must follow init: setTexture binds the cube to the program state, and that state exists only
    // once init has made it.
    brush->setTexture(texture);
    brush->autorelease();
    return brush;
}

CameraBackgroundSkyBoxBrush::~CameraBackgroundSkyBoxBrush() = default;

bool CameraBackgroundSkyBoxBrush::init()
{
    // Both callbacks capture the raw brush pointer, so the brush has to stay alive until the
    // renderer has executed the queued command.
    _customCommand.setBeforeCallback([this] { onBeforeDraw(); });
    _customCommand.setAfterCallback([this] { onAfterDraw(); });

    backend::Program* program = backend::Program::getBuiltinProgram(backend::ProgramType::SKYBOX_3D);
    KILN_CHECK_RETURN(program != nullptr, false, logger, "no sky-box program");
    _programState = RefPtr<backend::ProgramState>::adopt(new backend::ProgramState(program));
    _colorLocation = _programState->getUniformLocation("u_color");
    _cameraRotLocation = _programState->getUniformLocation("u_cameraRot");
    _envLocation = _programState->getUniformLocation("u_Env");
    _customCommand.getPipelineDescriptor().programState = _programState.get();
    // The cube covers what is behind it outright, so its colour replaces the target's instead of
    // mixing with it.
    _customCommand.getPipelineDescriptor().blendDescriptor.blendEnabled = false;

    // The eight corners: 0 to 3 lie on the z = 1 side and 4 to 7 repeat the same x and y order at
    // z = -1.
    const float vertices[] = {1, -1, 1,  1, 1, 1,  -1, 1, 1,  -1, -1, 1,
                              1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, -1};
    // Six faces of two triangles make 36 indices. The winding faces inwards: for 2, 1, 0 the edges
    // (2, 0, 0) and (0, -2, 0) have the cross product (0, 0, -4), pointing from the z = 1 face to
    // the centre. Reversing the order would make back-face culling drop the sides seen from
    // inside.
    const std::uint16_t indices[] = {2, 1, 0, 3, 2, 0, 1, 5, 4, 1, 4, 0, 4, 5, 6, 4, 6, 7,
                                     7, 6, 2, 7, 2, 3, 2, 6, 5, 2, 5, 1, 3, 0, 4, 3, 4, 7};
    _customCommand.createVertexBuffer(sizeof(float) * 3, 8, backend::BufferUsage::STATIC);
    _customCommand.updateVertexBuffer(vertices, sizeof(vertices));
    _customCommand.createIndexBuffer(backend::IndexFormat::U_SHORT, 36, backend::BufferUsage::STATIC);
    _customCommand.updateIndexBuffer(indices, sizeof(indices));
    return true;
}

void CameraBackgroundSkyBoxBrush::setTexture(TextureCube* texture)
{
    // The texture is kept even when there is no program state yet, but it is bound only when both
    // exist.
    _texture.reset(texture);
    if (_programState && texture != nullptr)
    {
        _programState->setTextureForLocation(_envLocation, 0, texture->getBackendTexture());
    }
}

void CameraBackgroundSkyBoxBrush::drawBackground(Camera* camera)
{
    // An inactive brush takes no pooled group: one taken and never queued would stay out of the pool.
    if (!_actived || camera == nullptr || !_programState)
    {
        return;
    }
    Renderer* renderer = Director::getInstance()->getRenderer();
    GroupCommand* group = renderer->nextGroupCommand();
    // The group sorts at -1, ahead of commands at global order 0, so the backdrop is drawn before
    // ordinary scene content. The 0 given to the custom command below only orders it inside this
    // group.
    group->init(-1.0f);
    _customCommand.init(0.0f);
    const float white[] = {1, 1, 1, 1};
    _programState->setUniform(_colorLocation, white, sizeof(white));
    Mat4 rotation = camera->getNodeToWorldTransform();
    // Elements 12 to 14 hold the translation. Clearing them leaves the cube centred on the viewer,
    // so moving the camera never brings a side nearer; only turning it changes the picture.
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0;
    _programState->setUniform(_cameraRotLocation, rotation.m, sizeof(rotation.m));

    // The group is added to the current queue before its own queue is pushed, so the cube's
    // command lands inside the group. The pop must match the push, or later commands would go into
    // the group too.
    renderer->addCommand(group);
    renderer->pushGroup(group->getQueueId());
    renderer->addCommand(&_customCommand);
    renderer->popGroup();
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(8);
}

// At the far plane behind everything: depth tested but not written, the cube seen from inside.
void CameraBackgroundSkyBoxBrush::onBeforeDraw()
{
    Renderer* renderer = Director::getInstance()->getRenderer();
    // Read when the command executes, not when it is queued, so these are the values in force just
    // before the cube is drawn. onAfterDraw relies on them and must run after this.
    _savedDepthTest = renderer->getDepthTest();
    _savedDepthWrite = renderer->getDepthWrite();
    _savedDepthFunc = renderer->getDepthCompareFunction();
    _savedCullMode = renderer->getCullMode();
    renderer->setDepthTest(true);
    renderer->setDepthWrite(false);
    // Equality has to pass: a depth buffer cleared to 1 holds the same value as a cube drawn at
    // the far plane, and plain LESS would reject it.
    renderer->setDepthCompareFunction(backend::CompareFunction::LESS_EQUAL);
    renderer->setCullMode(backend::CullMode::BACK);
}

void CameraBackgroundSkyBoxBrush::onAfterDraw()
{
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->setDepthTest(_savedDepthTest);
    renderer->setDepthWrite(_savedDepthWrite);
    renderer->setDepthCompareFunction(_savedDepthFunc);
    renderer->setCullMode(_savedCullMode);
}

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
    // The aspect ratio goes into the matrix but is not stored; updateTransform later rebuilds the
    // projection with the window's own ratio.
    Mat4::createPerspective(fieldOfView, aspectRatio, nearPlane, farPlane, &camera->_projection);
    camera->_viewProjectionDirty = true;
    camera->autorelease();
    return camera;
}

Camera::~Camera()
{
    // The scene is told to drop this camera, so that its list keeps no pointer to a destroyed one.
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
            // The camera stands zeye in front of the z = 0 plane, so the far plane lies half a
            // window height behind it. With zeye 500 and height 600 it is at 800, which is z =
            // -300.
            _farPlane = zeye + size.height / 2.0f;
            Mat4::createPerspective(_fieldOfView, size.width / size.height, _nearPlane, _farPlane,
                                    &_projection);
            _viewProjectionDirty = true;
            // The position must be set before lookAt, which measures its direction from the
            // current position.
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
            // The orthographic volume is centred on the camera, so standing at half the window
            // size puts world (0, 0) at the bottom-left corner.
            setPosition3D(Vec3(size.width / 2.0f, size.height / 2.0f, 0.0f));
            setRotation3D(Vec3(0.0f, 0.0f, 0.0f));
            break;
        default:
            break;
        }
    }
    // Runs even when the window has no size. A new camera starts at depth -1, so this is a real
    // change for it.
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
    // Bytes, not values: equal bytes have the same inverse, and this runs for every culled node.
    if (std::memcmp(viewInv.m, _viewInv.m, sizeof(viewInv.m)) != 0)
    {
        // Marks the product stale as well, since it was built from the old view.
        _viewProjectionDirty = true;
        _viewInv = viewInv;
        _view = viewInv.getInversed();
    }
    return _view;
}

const Mat4& Camera::getViewProjectionMatrix() const
{
    // Called for its side effect: it refreshes the view and may set the dirty flag tested next.
    // Testing the flag first would miss a camera that has moved.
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
    // The new matrix is on the left, so it acts on points after the existing projection. Repeated
    // calls accumulate.
    _projection = matrix * _projection;
    _viewProjectionDirty = true;
    getViewProjectionMatrix();
}

Vec2 Camera::project(const Vec3& worldPoint) const
{
    return projectThrough(getViewProjectionMatrix(), _director->getWinSize(), worldPoint);
}

Vec2 Camera::projectToScreen(const Vec3& point) const
{
    // Every culled node asks: the camera's world transform is not walked again for each.
    if (const Pass* pass = getPass())
        return projectThrough(pass->viewProjection, pass->window, point);
    return project(point);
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
    // The divide turns the homogeneous result back into a point. With w at 0 there is no finite
    // point, and the undivided components are returned.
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
    // Maps the window to -1..1 on each axis. In a 960 by 640 viewport, (480, 160, 0.5) becomes (0,
    // -0.5, 0). Width and height are divisors, so neither may be zero.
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
    // Inverts the transform afresh and leaves the cached view alone.
    const Mat4 inverse = getNodeToWorldTransform().getInversed();
    const float* i = inverse.m;
    const float* t = transform.m;
    // This is the third row of the view applied to the transform's origin, negated because the
    // camera looks along its negative z axis. For an unturned camera at z = 10 and an origin at z
    // = 4, view z is 4 - 10 = -6 and the result is 6.
    return -(i[2] * t[12] + i[6] * t[13] + i[10] * t[14] + i[14]);
}

void Camera::lookAt(const Vec3& target, const Vec3& up)
{
    Vec3 upv = up;
    upv.normalize();
    // The z axis points away from the target because the camera looks along negative z. The target
    // is in the space of getPosition3D, that of the parent. From (0, 0, 10) to the origin with up
    // (0, 1, 0), the axes come out as x, y and z themselves, so no rotation. The up vector must
    // not be parallel to this direction, or the cross product below is zero.
    Vec3 zaxis = getPosition3D() - target;
    zaxis.normalize();
    Vec3 xaxis;
    Vec3::cross(upv, zaxis, &xaxis);
    xaxis.normalize();
    Vec3 yaxis;
    Vec3::cross(zaxis, xaxis, &yaxis);
    yaxis.normalize();

    Mat4 rotation;
    // The three axes become the matrix columns, which take the camera's own axes to the parent's.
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
    // The old scene is left before the new one is joined, so the camera is not listed in two
    // scenes.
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
    // A scene already given through setScene is kept; otherwise the camera joins the one it finds
    // itself in.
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
    // Taken before Node::visit, so it records the transform flag as it stood when the visit began.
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
        // Built from scratch, so a matrix added by setAdditionalProjection is gone afterwards.
        // Position and rotation are not touched.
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
    // From here to the end of the pass, projectToScreen uses these kept values, so a camera moved
    // midway does not change culling between nodes.
    keepPass(getViewProjectionMatrix(), _director->getWinSize(), isRunningSceneDefaultCamera(),
             Rect(_director->getVisibleOrigin(), _director->getVisibleSize()));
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
