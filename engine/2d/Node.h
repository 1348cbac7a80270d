#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/HotHeap.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

class Action;
class ActionManager;
class Camera;
class Component;
class ComponentContainer;
class Director;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Texture2D;
class Touch;

namespace backend
{
class ProgramState;
}

// The scene-graph node every visible object derives from.
//
// A node owns its children (one reference each, in Vector) and knows its parent without owning it. It
// keeps the services it was given at construction (the director's scheduler, action manager and event
// dispatcher), retained until it is destroyed. Setters only store values and raise dirty flags; the
// node-to-parent matrix is rebuilt when read, the model-view matrix when a visit flag says so.
// Children are ordered by local Z order and then by arrival; sorting happens at the next visit.
//
// A node is added below at most one parent and never below itself: such adds are refused and logged
// ("NODE: ..."). Everything here runs on the main thread. Nodes are walked every frame: they live side by
// side in the hot heap.
class Node : public Ref, public HotHeapAllocated
{
public:
    // Visit flags passed down the tree.
    static constexpr std::uint32_t FLAGS_TRANSFORM_DIRTY = 1;
    static constexpr std::uint32_t FLAGS_CONTENT_SIZE_DIRTY = 2;
    static constexpr std::uint32_t FLAGS_DIRTY_MASK = FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY;

    // An autoreleased node; null when init fails.
    [[nodiscard]] static Node* create();

    // The process-wide arrival counter: the next value (the first is 1; it wraps modulo 2^32).
    static std::uint32_t nextOrderOfArrival();

    // ---- Identity and ordering -------------------------------------------------------------------------

    virtual std::string getDescription() const;

    virtual void setLocalZOrder(int localZOrder);
    // Stores the local Z order and nothing else.
    virtual void setLocalZOrderRaw(int localZOrder) { _localZOrder = localZOrder; }
    virtual int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float globalZOrder);
    virtual float getGlobalZOrder() const { return _globalZOrder; }
    std::uint32_t getOrderOfArrival() const { return _orderOfArrival; }
    // Local Z order in the high 32 bits (signed), arrival in the low 32 bits: the children's sort key.
    std::int64_t getSortKey() const
    {
        return static_cast<std::int64_t>(
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(_localZOrder)) << 32 | _orderOfArrival);
    }
    void updateOrderOfArrival() { _orderOfArrival = nextOrderOfArrival(); }

    // ---- Geometry ---------------------------------------------------------------------------------------

    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }
    virtual void setScaleZ(float scaleZ);
    virtual float getScaleZ() const { return _scaleZ; }
    virtual void setScale(float scale);
    virtual float getScale() const { return _scaleX; }
    virtual void setScale(float scaleX, float scaleY);

    virtual void setPosition(const Vec2& position) { setPosition(position.x, position.y); }
    virtual void setPositionNormalized(const Vec2& position);
    void setNormalizedPosition(const Vec2& position) { setPositionNormalized(position); }
    virtual const Vec2& getPosition() const { return _position; }
    virtual const Vec2& getPositionNormalized() const { return _normalizedPosition; }
    const Vec2& getNormalizedPosition() const { return getPositionNormalized(); }
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x) { setPosition(x, _position.y); }
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y) { setPosition(_position.x, y); }
    virtual float getPositionY() const { return _position.y; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const { return {_position.x, _position.y, _positionZ}; }
    virtual void setPositionZ(float z);
    virtual float getPositionZ() const { return _positionZ; }

    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return _skewY; }

    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return _contentSize; }
    // Whether the world point, converted to node space, lies inside (0, 0, content size), borders included.
    bool hitTest(const Vec2& worldPoint) const;

    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }

    // Degrees; positive angles turn clockwise on screen.
    virtual void setRotation(float rotation);
    virtual float getRotation() const { return _rotationZ_X; }
    virtual void setRotation3D(const Vec3& rotation);
    virtual Vec3 getRotation3D() const { return {_rotationX, _rotationY, _rotationZ_X}; }
    virtual void setRotationQuat(const Quaternion& quat);
    virtual Quaternion getRotationQuat() const { return _rotationQuat; }
    virtual void setRotationSkewX(float rotationX);
    virtual float getRotationSkewX() const { return _rotationZ_X; }
    virtual void setRotationSkewY(float rotationY);
    virtual float getRotationSkewY() const { return _rotationZ_Y; }

    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // ---- Children ---------------------------------------------------------------------------------------

    // Each form refuses (with a log line) a null child, a child that already has a parent and a child
    // that is this node or one of its ancestors.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, std::string_view name);

    // The first child with the tag or the name in the current child order; null when none (borrowed).
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(std::string_view name) const;
    template <class T> T getChildByTag(int tag) const { return static_cast<T>(getChildByTag(tag)); }
    template <class T> T getChildByName(std::string_view name) const
    {
        return static_cast<T>(getChildByName(name));
    }
    // Calls the callback for each node the path selects, in traversal order, until it returns true.
    // Path: components separated by "/", each an ECMAScript pattern matched against whole names; a
    // leading "//" searches the whole subtree, a trailing "/.." starts from the parent. An invalid
    // pattern or an empty callback is refused with a log line.
    virtual void enumerateChildren(std::string_view path, const std::function<bool(Node*)>& callback) const;

    virtual Vector<Node*>& getChildren() { return _children; }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual long long getChildrenCount() const { return static_cast<long long>(_children.size()); }

    // Stores the parent (not retained); does not touch any child list.
    virtual void setParent(Node* parent);
    virtual Node* getParent() { return _parent; }
    virtual const Node* getParent() const { return _parent; }

    virtual void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(std::string_view name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // Marks the children for sorting and gives the child a new arrival value; the child is not checked
    // against the list.
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();
    bool isReorderChildDirty() const { return _reorderChildDirty; }

    virtual int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    virtual const std::string& getName() const { return _name; }
    virtual void setName(std::string_view name);
    std::uint64_t getNameHash() const { return _hashOfName; }

    // Caller's data, never freed; the user object is retained.
    virtual void* getUserData() { return _userData; }
    virtual const void* getUserData() const { return _userData; }
    virtual void setUserData(void* userData) { _userData = userData; }
    virtual Ref* getUserObject() { return _userObject.get(); }
    virtual const Ref* getUserObject() const { return _userObject.get(); }
    virtual void setUserObject(Ref* userObject) { _userObject.reset(userObject); }

    // ---- Life cycle -------------------------------------------------------------------------------------

    virtual bool isRunning() const { return _running; }
    virtual void onEnter();
    virtual void onEnterTransitionFinished();
    virtual void onExit();
    virtual void onExitTransitionStarted();
    // Stops the node's actions and timers, recursively.
    virtual void cleanup();

    // The handlers' own callbacks (onEnterCallback and the others) are public members, declared last.

    // ---- Drawing and visiting ---------------------------------------------------------------------------

    // Queues the node's render commands; nothing in a plain node.
    virtual void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags);
    // draw with the director's renderer, the model-view transform and the transform-dirty flag.
    void draw();
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags);
    // visit with the director's renderer, the top of its model-view stack and the transform-dirty flag.
    void visit();

    // The scene at the root of the node's tree; null for a root (a scene itself included).
    virtual Scene* getScene() const;

    virtual Rect getBoundingBox() const;

    // ---- Services ---------------------------------------------------------------------------------------

    // Each setter detaches the node from the old service first; the new one is retained.
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return _actionManager.get(); }
    virtual const ActionManager* getActionManager() const { return _actionManager.get(); }
    // Starts the action on this node (paused while the node is not running); returns it.
    virtual Action* runAction(Action* action);
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return _scheduler.get(); }
    virtual const Scheduler* getScheduler() const { return _scheduler.get(); }
    // Resumes or pauses the node's timers, per-frame update, actions and event listeners.
    virtual void resume();
    virtual void pause();
    // The per-frame update: the components' updates.
    virtual void update(float delta);

    // Actions through the node's action manager.
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopActionsByFlags(unsigned int flags);
    Action* getActionByTag(int tag);
    long long getNumberOfRunningActions() const;
    long long getNumberOfRunningActionsByTag(int tag) const;

    // Scheduling through the node's scheduler, paused while the node is not running. Keys name the
    // timer within the node.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Every frame, for ever.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    // Every interval seconds, for ever.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    // repeat + 1 times after the delay.
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();

    // ---- Transforms -------------------------------------------------------------------------------------

    // Calls updateTransform on every child (batching subclasses override it).
    virtual void updateTransform();
    virtual const Mat4& getNodeToParentTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    // The product of the matrices from this node up to (not including) the ancestor.
    virtual Mat4 getNodeToParentTransform(const Node* ancestor) const;
    virtual AffineTransform getNodeToParentAffineTransform(const Node* ancestor) const;
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;

    // An extra matrix applied in node space before the node's own transform; null removes it.
    void setAdditionalTransform(const Mat4* additionalTransform);
    void setAdditionalTransform(const Mat4& additionalTransform)
    {
        setAdditionalTransform(&additionalTransform);
    }
    // The additional matrix, or null.
    const Mat4* getAdditionalTransform() const
    {
        return _additionalTransform ? &(*_additionalTransform)[0] : nullptr;
    }

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // parentTransform × the node-to-parent matrix.
    Mat4 transform(const Mat4& parentTransform) const;
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }

    // The per-node step of every visit: derives the normalized position, recomputes the model-view
    // matrix when something changed and returns the flags for the children.
    std::uint32_t processParentFlags(const Mat4& parentTransform, std::uint32_t parentFlags);
    // True without a visiting camera, or when its flag shares a bit with the camera mask.
    bool isVisitableByVisitingCamera() const;

    bool isTransformUpdated() const { return _transformUpdated; }
    bool isContentSizeDirty() const { return _contentSizeDirty; }

    // ---- Components -------------------------------------------------------------------------------------

    // Schedules the node's per-frame update (on every call); false when the name is already used.
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(std::string_view name);
    // Removes exactly this object: false when another object carries its name.
    virtual bool removeComponent(Component* component);
    // Also unschedules the per-frame update.
    virtual void removeAllComponents();
    Component* getComponent(std::string_view name) const;

    // ---- Colour and opacity -----------------------------------------------------------------------------

    virtual std::uint8_t getOpacity() const { return _realOpacity; }
    virtual std::uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setOpacity(std::uint8_t opacity);
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() const { return false; }

    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return _cameraMask; }

    virtual bool init() { return true; }

    // ---- Program state ----------------------------------------------------------------------------------

    // False when the state is the current one; otherwise replaces it (retaining the new one only when
    // asked: with needsRetain false the node takes over the caller's reference) and answers whether a
    // state is now set.
    virtual bool setProgramState(backend::ProgramState* programState, bool needsRetain);
    // A new state from the program-state registry for the type and no texture.
    virtual bool setProgramStateByType(std::uint32_t programType);
    // The same for the texture's sampler flags (0 without a texture).
    bool setProgramStateByType(std::uint32_t programType, Texture2D* texture);
    backend::ProgramState* getProgramState() const { return _programState.get(); }
    // Binds the texture's device texture to the program state; nothing without either.
    void updateProgramStateTexture(Texture2D* texture);

    virtual void updateCascadeOpacity();
    virtual void disableCascadeOpacity();
    virtual void updateCascadeColor();
    virtual void disableCascadeColor();
    // Pushes the displayed colour and opacity into the vertices; nothing in a plain node.
    virtual void updateColor() {}

protected:
    Node();
    ~Node() override;

    // The attach step shared by the addChild forms (after the refusals).
    enum class AttachKey
    {
        NONE,
        TAG,
        NAME,
    };
    void attachChild(Node* child, int localZOrder, AttachKey key, int tag, std::string_view name);
    // The checks every addChild form makes; false (with a log line) when the child is refused.
    bool canAddChild(const Node* child) const;
    // Enters a child just attached when this node is running, then refreshes the cascades.
    void enterAttachedChild(Node* child);
    // The detach step on one list: exit when running, cleanup when asked, parent cleared, released.
    void detachChildFrom(Vector<Node*>& list, Node* child, bool cleanup);
    void detachAllChildrenFrom(Vector<Node*>& list, bool cleanup);
    // The sort of a child list by the sort key.
    static void sortNodes(Vector<Node*>& nodes);
    // Asks for the lines of the children a few places after the one at index, ahead of their visit.
    void prefetchChild(std::size_t index) const;
    // Asks for what the node's visit reads outside its first lines (the program state; a sprite's own).
    virtual void prefetchForVisit() const;

    // displayed = real × parent / 255 (double precision, truncated), per channel.
    void setDisplayedOpacityFrom(std::uint8_t parentOpacity);
    void setDisplayedColorFrom(const Color3B& parentColor);

    // The quaternion from the Euler angles.
    void updateRotationQuat();
    // The Euler angles from the quaternion.
    void updateRotation3D();

    void markTransformDirty() { _transformDirty = _inverseDirty = _transformUpdated = true; }

    // What a frame's visit and the geometry setters read comes first, in the object's first 320 bytes (a
    // sprite's own follow its node's); what they do not read comes after.
    Vec2 _position;
    float _positionZ = 0.0f;
    float _rotationZ_X = 0.0f;
    float _rotationZ_Y = 0.0f;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _scaleZ = 1.0f;
    Vec2 _anchorPointInPoints;
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    Quaternion _rotationQuat;
    // The additional matrix and the plain transform it was applied to.
    std::unique_ptr<std::array<Mat4, 2>> _additionalTransform;
    Director* _director = nullptr;
    Vector<Node*> _children;
    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    bool _reorderChildDirty = false;
    bool _running = false;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    bool _isTransitionFinished = false;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;
    bool _contentSizeDirty = true;
    mutable bool _transformDirty = true;
    mutable bool _inverseDirty = true;
    mutable bool _additionalTransformDirty = false;
    bool _transformUpdated = true;
    bool _usingNormalizedPosition = false;
    bool _normalizedPositionDirty = false;
    unsigned short _cameraMask = 1;
    Size _contentSize;
    Node* _parent = nullptr;
    RefPtr<backend::ProgramState> _programState;
    Color3B _displayedColor = Color3B::WHITE;
    std::uint8_t _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE;
    std::uint8_t _realOpacity = 255;
    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    Vec2 _anchorPoint;
    Mat4 _modelViewTransform;
    mutable Mat4 _transform;

    mutable Mat4 _inverse;
    Vec2 _normalizedPosition;
    std::uint32_t _orderOfArrival = 0;
    int _tag = -1;
    std::string _name;
    std::uint64_t _hashOfName = 0;
    void* _userData = nullptr;
    RefPtr<Ref> _userObject;
    RefPtr<Scheduler> _scheduler;
    RefPtr<ActionManager> _actionManager;
    RefPtr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<ComponentContainer> _componentContainer;

public:
    // Called by the handler of the same name.
    std::function<void()> onEnterCallback;
    std::function<void()> onExitCallback;
    std::function<void()> onEnterTransitionFinishedCallback;
    std::function<void()> onExitTransitionStartedCallback;
};

// Whether the screen point, unprojected through the camera and brought into node space by the
// world-to-node matrix, hits the rectangle (borders included); the hit point goes to `hit` when given.
bool isScreenPointInRect(const Vec2& point, const Camera* camera, const Mat4& worldToLocal, const Rect& rect,
                         Vec3* hit);

} // namespace kiln
