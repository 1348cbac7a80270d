#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"

namespace kiln
{

class EventDispatcher;
class Renderer;
class Scheduler;

// Scene-graph node: children kept in drawing order (local Z, then arrival), running state between
// onEnter and onExit, global Z order and camera mask for the event dispatcher.
class Node : public Ref
{
public:
    static Node* create();

    Node();
    ~Node() override;

    virtual bool init() { return true; }

    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren();
    void removeFromParent();
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    // Sorts the children into drawing order when a change marked them for it.
    virtual void sortAllChildren();

    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float globalZOrder);
    float getGlobalZOrder() const { return _globalZOrder; }

    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return _cameraMask; }

    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    virtual void setPosition(const Vec2& position) { _position = position; }
    const Vec2& getPosition() const { return _position; }
    virtual void setAnchorPoint(const Vec2& anchorPoint) { _anchorPoint = anchorPoint; }
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual void setScale(float scale) { _scaleX = _scaleY = scale; }
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    virtual void onEnter();
    virtual void onEnterTransitionFinished();
    virtual void onExitTransitionStarted();
    virtual void onExit();
    // Stops the node's scheduled work, recursively.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    void pause();
    void resume();

    // Draws the node and its children (children with negative local Z first).
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags);

    // One line naming the node's kind and key properties.
    virtual std::string getDescription() const;

    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    void setEventDispatcher(EventDispatcher* dispatcher);
    Scheduler* getScheduler() const { return _scheduler; }

protected:
    Mat4 transformFrom(const Mat4& parentTransform) const;

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    int _localZOrder = 0;
    std::uint64_t _orderOfArrival = 0;
    float _globalZOrder = 0.0f;
    unsigned short _cameraMask = 1;
    bool _reorderChildDirty = false;
    bool _running = false;
    bool _visible = true;
    Vec2 _position;
    Vec2 _anchorPoint;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    int _tag = -1;
    std::string _name;
    EventDispatcher* _eventDispatcher = nullptr;
    Scheduler* _scheduler = nullptr;

    static std::uint64_t s_globalOrderOfArrival;
};

} // namespace kiln
