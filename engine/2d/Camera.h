#pragma once

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/TextureCube.h"
#include "engine/renderer/VisitingCamera.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

class Camera;
class Scene;

enum class CameraFlag : std::uint32_t
{
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

// Pixels of the surface: origin, then size.
struct Viewport
{
    int left = 0;
    int bottom = 0;
    unsigned int width = 0;
    unsigned int height = 0;
};

// What a camera draws before the scene in its pass. The plain brush draws nothing.
class CameraBackgroundBrush : public Ref
{
public:
    enum class BrushType : int
    {
        NONE = 0,
        SKYBOX = 3,
    };

    // An autoreleased brush that draws nothing.
    [[nodiscard]] static CameraBackgroundBrush* createNoneBrush();

    virtual BrushType getBrushType() const { return BrushType::NONE; }
    virtual void drawBackground(Camera* camera);
    virtual bool isActived() const { return true; }
    virtual bool init() { return true; }

protected:
    CameraBackgroundBrush() = default;
};

// A cube-mapped sky box drawn behind the scene at the far plane, turned with the camera: each pixel
// shows the cube along the camera's rotation of its direction. Depth and cull state are put back after.
class CameraBackgroundSkyBoxBrush : public CameraBackgroundBrush
{
public:
    // The six faces in the cube's face order (+X, -X, +Y, -Y, +Z, -Z); autoreleased, null when the cube
    // or the brush cannot be made.
    [[nodiscard]] static CameraBackgroundSkyBoxBrush*
    create(const std::string& positiveX, const std::string& negativeX, const std::string& positiveY,
           const std::string& negativeY, const std::string& positiveZ, const std::string& negativeZ);

    BrushType getBrushType() const override { return BrushType::SKYBOX; }
    void drawBackground(Camera* camera) override;
    bool isActived() const override { return _actived; }
    void setActived(bool actived) { _actived = actived; }
    bool init() override;
    void setTextureValid(bool valid) { _textureValid = valid; }
    bool isTextureValid() const { return _textureValid; }

    // Held; binds it to the brush's program.
    void setTexture(TextureCube* texture);
    TextureCube* getTexture() const { return _texture.get(); }

protected:
    CameraBackgroundSkyBoxBrush() = default;
    ~CameraBackgroundSkyBoxBrush() override;

private:
    void onBeforeDraw();
    void onAfterDraw();

    RefPtr<TextureCube> _texture;
    RefPtr<backend::ProgramState> _programState;
    bool _actived = true;
    bool _textureValid = true;
    CustomCommand _customCommand;
    backend::UniformLocation _colorLocation;
    backend::UniformLocation _cameraRotLocation;
    backend::UniformLocation _envLocation;
    bool _savedDepthTest = false;
    bool _savedDepthWrite = false;
    backend::CompareFunction _savedDepthFunc = backend::CompareFunction::LESS;
    backend::CullMode _savedCullMode = backend::CullMode::NONE;
};

// A node that owns a projection and derives its view from its own world transform. A scene renders
// once per visible camera; while one renders it is the visiting camera, and nodes draw only when their
// camera mask shares a bit with its flag. Cameras enter their scene's camera list when they enter the
// scene and leave it when they exit. Main thread only; the visiting camera and the default viewport are
// class-wide. The visiting camera is also the renderer's (culling and the depth of 3D commands).
class Camera : public Node, public VisitingCamera
{
public:
    // Initialised from the director's projection and window size (see initDefault); autoreleased.
    [[nodiscard]] static Camera* create();
    // Field of view in degrees; depth -1 and flag 1 as constructed; autoreleased.
    [[nodiscard]] static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane,
                                                   float farPlane);

    // The camera the scene is being drawn through (or the dispatcher hit-tests with); null outside.
    static Camera* getVisitingCamera() { return s_visitingCamera; }
    static void setVisitingCamera(Camera* camera)
    {
        s_visitingCamera = camera;
        VisitingCamera::setCurrent(camera);
        if (camera != nullptr)
            camera->endPass(); // until the pass starts (apply)
    }
    // The running scene's default camera; null without a running scene.
    static Camera* getDefaultCamera();
    // The class-wide viewport in pixels that every camera pass applies (set by the view).
    static void setDefaultViewport(const Viewport& viewport) { s_defaultViewport = viewport; }
    static const Viewport& getDefaultViewport() { return s_defaultViewport; }

    // Re-initialises the camera from the director's projection and window size: a perspective or
    // orthographic projection, the matching position, and depth 0. Nothing but the depth changes while
    // the window has no size.
    void initDefault();

    CameraFlag getCameraFlag() const { return _cameraFlag; }
    void setCameraFlag(CameraFlag flag) { _cameraFlag = flag; }
    std::int8_t getDepth() const { return _depth; }
    // Marks the scene's camera order dirty when the depth changes.
    void setDepth(std::int8_t depth);
    // 32512 + depth.
    int getRenderOrder() const { return 0x7F00 + _depth; }
    float getFOV() const { return _fieldOfView; }
    float getNearPlane() const { return _nearPlane; }
    float getFarPlane() const { return _farPlane; }
    float getZoom() const { return _zoom; }

    const Mat4& getProjectionMatrix() const { return _projection; }
    const Mat4& getViewMatrix() const;
    const Mat4& getViewProjectionMatrix() const;
    // projection = matrix × projection, brought up to date at once.
    void setAdditionalProjection(const Mat4& matrix);
    // Whether the camera's transform changed since its previous visit (cached culling results are stale).
    bool isViewProjectionUpdated() const { return _viewProjectionUpdated; }

    // World point to window point in points (origin bottom-left).
    Vec2 project(const Vec3& worldPoint) const;
    // Window point (z = depth 0..1) to world point, through the window size or the given one.
    Vec3 unproject(const Vec3& windowPoint) const;
    void unproject(const Size& viewport, const Vec3* windowPoint, Vec3* worldPoint) const;
    // Window point in points with z already in clip depth (-1 near of the far side, 1 far) to world.
    Vec3 unprojectGL(const Vec3& windowPoint) const;
    // Distance in front of the camera of the transform's origin.
    float getDepthInView(const Mat4& transform) const override;
    // Through the view and projection the pass started with (apply), which the visit draws with; as
    // project before it starts.
    Vec2 projectToScreen(const Vec3& point) const override;
    bool isRunningSceneDefaultCamera() const override { return this == getDefaultCamera(); }

    // Turns the camera to look at the target; the position stays.
    void lookAt(const Vec3& target, const Vec3& up = Vec3::UNIT_Y);

    Scene* getCameraScene() const { return _scene; }
    // Leaves the current scene's camera list and joins the new one's (null: none).
    void setScene(Scene* scene);

    // Starts the camera's pass: notes whether it moved, keeps its view and projection for the pass's
    // culling and applies the default viewport.
    void apply();
    // Draws the background brush when there is one.
    void clearBackground();

    void setBackgroundBrush(CameraBackgroundBrush* brush) { _backgroundBrush.reset(brush); }
    CameraBackgroundBrush* getBackgroundBrush() const { return _backgroundBrush.get(); }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    using Node::visit;
    // Re-derives the projection from the window size; does not recurse.
    void updateTransform() override;

protected:
    Camera() = default;
    ~Camera() override;

    friend class Scene;

    Scene* _scene = nullptr;
    Mat4 _projection;
    mutable Mat4 _view;
    mutable Mat4 _viewInv;
    mutable Mat4 _viewProjection;
    float _fieldOfView = 0.0f;
    float _nearPlane = -1024.0f;
    float _farPlane = 1024.0f;
    mutable bool _viewProjectionDirty = true;
    bool _viewProjectionUpdated = false;
    CameraFlag _cameraFlag = CameraFlag::DEFAULT;
    std::int8_t _depth = -1;
    float _zoom = 1.0f;
    RefPtr<CameraBackgroundBrush> _backgroundBrush;

    static Camera* s_visitingCamera;
    static Viewport s_defaultViewport;
};

} // namespace kiln
