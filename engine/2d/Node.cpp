// The node tree: children, ordering, tags, names and path lookup; entering and leaving the running scene;
// the scheduler, action manager and event dispatcher a node was given; components; colour and opacity
// cascades. Transforms and visiting are in NodeTransform.cpp, path look-up in NodePath.cpp.
//
// Ownership: a node holds one reference to each child (its Vector) and to each service; a child's parent
// pointer is cleared before the parent lets go of it. Main thread only; the arrival counter is a plain
// process-wide integer.

#include "engine/2d/Node.h"

#include <vector>

#include <xxhash.h>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Component.h"
#include "engine/2d/ComponentContainer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/base/StringUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramStateRegistry.h"

namespace
{
constexpr kiln::Logger logger{"NODE"};
} // namespace

namespace kiln
{

namespace
{

// Shared by every node in the process, though its values are only compared between siblings.
// Counting starts by incrementing, so until the counter wraps, an `_orderOfArrival` of 0 belongs
// to a node that was never given an arrival value.
std::uint32_t s_globalOrderOfArrival = 0;

// Zero for an empty name equals the initial value of `_hashOfName`, so a node that was never named
// and one named "" look the same to getChildByName. Both the stored hash and the one searched for
// must come from here.
std::uint64_t hashOfName(std::string_view name)
{
    return name.empty() ? 0 : XXH3_64bits(name.data(), name.size());
}

} // namespace

std::uint32_t Node::nextOrderOfArrival()
{
    return ++s_globalOrderOfArrival;
}

Node* Node::create()
{
    auto* node = new Node();
    if (node->init())
    {
        // From here the autorelease pool holds the creation reference: a caller that wants to keep
        // the node must add it to a parent or retain it. The failure path below can delete
        // directly because the node was not yet given to the pool.
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node() : _director(Director::getInstance())
{
    _scheduler.reset(_director->getScheduler());
    _actionManager.reset(_director->getActionManager());
    _eventDispatcher.reset(_director->getEventDispatcher());
}

// Runs no exit callbacks; it only cuts the ties others have to this node. The services are asked
// to forget the node while their references are still held, and each is released afterwards. They
// are tested for null because the service setters can store null.
Node::~Node()
{
    _userObject = nullptr;
    for (Node* child : _children)
    {
        // A child that someone else still retains outlives this node, and its parent pointer would
        // otherwise dangle.
        child->_parent = nullptr;
    }
    // Virtual calls do not reach subclasses from a destructor, so Node's own version runs here
    // even if a subclass overrides it.
    removeAllComponents();
    _componentContainer.reset();
    if (_actionManager)
    {
        _actionManager->removeAllActionsFromTarget(this);
    }
    if (_scheduler)
    {
        _scheduler->unscheduleAllForTarget(this);
    }
    _actionManager = nullptr;
    _scheduler = nullptr;
    if (_eventDispatcher)
    {
        _eventDispatcher->removeEventListenersForNode(this);
    }
    _eventDispatcher = nullptr;
}

std::string Node::getDescription() const
{
    return StringUtils::format("<Node | Tag = %d", _tag);
}

// ---- Ordering -----------------------------------------------------------------------------------------

void Node::setLocalZOrder(int localZOrder)
{
    // Setting the same value again does not renew the arrival number, so it does not move the node
    // in front of siblings with equal Z. Calling reorderChild on the parent does.
    if (getLocalZOrder() == localZOrder)
    {
        return;
    }
    // Stored here as well as in reorderChild, because a node without a parent takes only this
    // path.
    setLocalZOrderRaw(localZOrder);
    if (_parent != nullptr)
    {
        _parent->reorderChild(this, localZOrder);
    }
    if (_eventDispatcher)
    {
        _eventDispatcher->markNodeDirty(this);
    }
}

// The parent is not marked for sorting, since the children's sort key holds only local Z order and
// arrival. The dispatcher is the one told about the change.
void Node::setGlobalZOrder(float globalZOrder)
{
    if (_globalZOrder == globalZOrder)
    {
        return;
    }
    _globalZOrder = globalZOrder;
    if (_eventDispatcher)
    {
        _eventDispatcher->markNodeDirty(this);
    }
}

void Node::reorderChild(Node* child, int localZOrder)
{
    KILN_CHECK_RETURN(child != nullptr, , logger, "reorderChild of a null child refused");
    _reorderChildDirty = true;
    // A fresh arrival number puts the child last among siblings of equal local Z order, even when
    // its Z order did not change.
    child->updateOrderOfArrival();
    child->setLocalZOrderRaw(localZOrder);
}

void Node::sortNodes(Vector<Node*>& nodes)
{
    // std::sort is not stable, so equal Z orders keep their order only because the key also holds
    // the arrival number. For (Z, arrival) pairs (1, 5), (0, 9) and (-1, 2) the keys are
    // 4294967301, 9 and -4294967294, which sorts them as -1, 0, 1.
    std::sort(nodes.begin(), nodes.end(),
              [](const Node* a, const Node* b) { return a->getSortKey() < b->getSortKey(); });
}

void Node::sortAllChildren()
{
    if (!_reorderChildDirty)
    {
        return;
    }
    sortNodes(_children);
    // Cleared only after the sort, so the later calls return at once until a child is added or
    // reordered.
    _reorderChildDirty = false;
    if (_eventDispatcher)
    {
        _eventDispatcher->markNodeDirty(this);
    }
}

void Node::setName(std::string_view name)
{
    // Name and hash must change together: getChildByName compares the hash first and would miss a
    // node whose hash is stale.
    _hashOfName = hashOfName(name);
    _name = name;
}

// ---- Children -----------------------------------------------------------------------------------------

bool Node::canAddChild(const Node* child) const
{
    KILN_CHECK_RETURN(child != nullptr, false, logger, "a null child refused");
    KILN_CHECK_RETURN(child->_parent == nullptr, false, logger, "{} already has a parent",
                      child->getDescription());
    // The walk starts at this node, so it also catches a node added to itself. A cycle would make
    // this loop and the one in getScene run for ever. The cost grows with the depth of the tree.
    for (const Node* ancestor = this; ancestor != nullptr; ancestor = ancestor->_parent)
    {
        KILN_CHECK_RETURN(ancestor != child, false, logger, "{} cannot be added below itself",
                          child->getDescription());
    }
    return true;
}

void Node::addChild(Node* child)
{
    if (canAddChild(child))
    {
        // Passing the child's own name back leaves it unchanged. The tag is not touched on this
        // path.
        attachChild(child, child->getLocalZOrder(), AttachKey::NAME, 0, child->_name);
    }
}

void Node::addChild(Node* child, int localZOrder)
{
    if (canAddChild(child))
    {
        attachChild(child, localZOrder, AttachKey::NAME, 0, child->_name);
    }
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (canAddChild(child))
    {
        // With the TAG key the empty name is ignored and the child keeps the name it has.
        attachChild(child, localZOrder, AttachKey::TAG, tag, {});
    }
}

void Node::addChild(Node* child, int localZOrder, std::string_view name)
{
    if (canAddChild(child))
    {
        attachChild(child, localZOrder, AttachKey::NAME, 0, name);
    }
}

void Node::attachChild(Node* child, int localZOrder, AttachKey key, int tag, std::string_view name)
{
    if (_children.empty() && _children.capacity() < 4)
    {
        // Room for four at once, so a node's first few children do not make the list grow step by
        // step.
        _children.reserve(4);
    }
    _transformUpdated = true;
    _reorderChildDirty = true;
    // The list takes its reference before anything else happens to the child.
    _children.pushBack(child);
    child->setLocalZOrderRaw(localZOrder);
    // Also marks the child's transform and normalized position for recomputation under the new
    // parent.
    child->setParent(this);
    if (key == AttachKey::TAG)
    {
        child->setTag(tag);
    }
    else if (key == AttachKey::NAME)
    {
        // The name may be the child's own: copy it before it is replaced.
        child->setName(std::string(name));
    }
    child->updateOrderOfArrival();
    // Comes last because onEnter may run user code, which must find the parent, Z order, tag, name
    // and arrival number already set.
    enterAttachedChild(child);
}

void Node::enterAttachedChild(Node* child)
{
    // When this node is not running, nothing is entered now: its own onEnter will enter the child
    // later. The transition callback follows only if this node has already had its own.
    if (_running)
    {
        child->onEnter();
        if (_isTransitionFinished)
        {
            child->onEnterTransitionFinished();
        }
    }
    if (_cascadeColorEnabled)
    {
        // Starts from this node and not from the new child, so the siblings are recomputed too,
        // and adding many children to a cascading node repeats that work each time.
        updateCascadeColor();
    }
    if (_cascadeOpacityEnabled)
    {
        updateCascadeOpacity();
    }
}

// Tags start at -1, so searching for -1 finds the first child that was never given a tag.
Node* Node::getChildByTag(int tag) const
{
    for (Node* child : _children)
    {
        if (child != nullptr && child->_tag == tag)
        {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const
{
    const std::uint64_t hash = hashOfName(name);
    for (Node* child : _children)
    {
        // The hash rejects most names cheaply; the string comparison then settles hash collisions.
        if (child != nullptr && child->_hashOfName == hash && child->_name == name)
        {
            return child;
        }
    }
    return nullptr;
}

void Node::setParent(Node* parent)
{
    _parent = parent;
    _normalizedPositionDirty = true;
    markTransformDirty();
}

Scene* Node::getScene() const
{
    if (_parent == nullptr)
    {
        return nullptr;
    }
    const Node* root = _parent;
    while (root->_parent != nullptr)
    {
        root = root->_parent;
    }
    // Null also when the topmost node is not a Scene, as in a subtree that has not been attached
    // to one yet.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent != nullptr)
    {
        // The parent may hold the last reference, in which case this node is destroyed before the
        // call returns. Do not touch its members afterwards.
        _parent->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    detachChildFrom(_children, child, cleanup);
}

void Node::detachChildFrom(Vector<Node*>& list, Node* child, bool cleanup)
{
    // A node that is not in this list is ignored without a log line.
    if (!list.contains(child))
    {
        return;
    }
    // Kept alive through the callbacks, which may change the list themselves.
    RefPtr<Node> keep(child);
    // The test is on the parent's running state. Exit comes before cleanup, and the parent pointer
    // is cleared only after both, so the callbacks can still reach getParent and getScene.
    if (_running)
    {
        child->onExitTransitionStarted();
        child->onExit();
    }
    if (cleanup)
    {
        child->cleanup();
    }
    child->setParent(nullptr);
    list.eraseObject(child);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
    {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(std::string_view name, bool cleanup)
{
    if (Node* child = getChildByName(name))
    {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    detachAllChildrenFrom(_children, cleanup);
}

void Node::detachAllChildrenFrom(Vector<Node*>& list, bool cleanup)
{
    // A copy: the exit callbacks may change the list.
    const Vector<Node*> children = list;
    for (Node* child : children)
    {
        if (_running)
        {
            child->onExitTransitionStarted();
            child->onExit();
        }
        if (cleanup)
        {
            child->cleanup();
        }
        child->setParent(nullptr);
    }
    list.clear();
}

// ---- Life cycle ---------------------------------------------------------------------------------------

void Node::onEnter()
{
    if (onEnterCallback)
    {
        onEnterCallback();
    }
    if (_componentContainer && !_componentContainer->isEmpty())
    {
        _componentContainer->onEnter();
    }
    _isTransitionFinished = false;
    for (std::size_t i = 0; i < _children.size(); ++i)
    {
        _children[i]->onEnter();
    }
    // Must come before `_running` is set but after the children have entered, so this node's
    // timers and listeners wake up last.
    resume();
    _running = true;
}

void Node::onEnterTransitionFinished()
{
    if (onEnterTransitionFinishedCallback)
    {
        onEnterTransitionFinishedCallback();
    }
    // Set before the children are told. enterAttachedChild reads it to decide whether a child
    // added later also needs this callback; onEnter resets it.
    _isTransitionFinished = true;
    for (std::size_t i = 0; i < _children.size(); ++i)
    {
        _children[i]->onEnterTransitionFinished();
    }
}

void Node::onExitTransitionStarted()
{
    if (onExitTransitionStartedCallback)
    {
        onExitTransitionStartedCallback();
    }
    for (std::size_t i = 0; i < _children.size(); ++i)
    {
        _children[i]->onExitTransitionStarted();
    }
}

void Node::onExit()
{
    if (onExitCallback)
    {
        onExitCallback();
    }
    if (_componentContainer && !_componentContainer->isEmpty())
    {
        _componentContainer->onExit();
    }
    pause();
    // Cleared before the children exit, so a child added from one of their callbacks is not
    // entered into a node that is leaving.
    _running = false;
    for (std::size_t i = 0; i < _children.size(); ++i)
    {
        _children[i]->onExit();
    }
}

// Covers actions and timers only: event listeners stay registered until the node is destroyed or
// changes its dispatcher.
void Node::cleanup()
{
    _actionManager->removeAllActionsFromTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    for (std::size_t i = 0; i < _children.size(); ++i)
    {
        _children[i]->cleanup();
    }
}

// ---- Services -----------------------------------------------------------------------------------------

void Node::setEventDispatcher(EventDispatcher* dispatcher)
{
    // Without this test, passing the current dispatcher again would drop the node's listeners. The
    // two setters below have the same guard for actions and timers.
    if (dispatcher == _eventDispatcher.get())
    {
        return;
    }
    if (_eventDispatcher)
    {
        _eventDispatcher->removeEventListenersForNode(this, false);
    }
    _eventDispatcher.reset(dispatcher);
}

void Node::setActionManager(ActionManager* actionManager)
{
    if (actionManager == _actionManager.get())
    {
        return;
    }
    if (_actionManager)
    {
        _actionManager->removeAllActionsFromTarget(this);
    }
    // Actions are not carried over to the new manager; they must be run again. Children keep their
    // own manager, as with the other two services.
    _actionManager.reset(actionManager);
}

void Node::setScheduler(Scheduler* scheduler)
{
    if (scheduler == _scheduler.get())
    {
        return;
    }
    if (_scheduler)
    {
        _scheduler->unscheduleAllForTarget(this);
    }
    _scheduler.reset(scheduler);
}

Action* Node::runAction(Action* action)
{
    // The last argument is the paused state. An action given to a node outside the running scene
    // waits until onEnter calls resume().
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions()
{
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    // The node is not passed along, so the action is removed by identity, whichever node it was
    // started on.
    _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    _actionManager->removeAllActionsByTag(tag, this);
}

void Node::stopActionsByFlags(unsigned int flags)
{
    _actionManager->removeActionsByFlags(flags, this);
}

Action* Node::getActionByTag(int tag)
{
    return _actionManager->getActionByTag(tag, this);
}

long long Node::getNumberOfRunningActions() const
{
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

long long Node::getNumberOfRunningActionsByTag(int tag) const
{
    return _actionManager->getNumberOfRunningActionsInTargetByTag(this, tag);
}

// None of the three services may be null here or in pause(), and onEnter and onExit call these
// two, so a node that enters or leaves a scene needs all three.
void Node::resume()
{
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForNode(this, false);
}

void Node::pause()
{
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForNode(this, false);
}

// A subclass that overrides this must call it, or its components get no updates.
void Node::update(float delta)
{
    if (_componentContainer && !_componentContainer->isEmpty())
    {
        _componentContainer->visit(delta);
    }
}

void Node::scheduleUpdateWithPriority(int priority)
{
    _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate()
{
    _scheduler->unscheduleUpdate(this);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key)
{
    _scheduler->schedule(callback, this, 0.0f, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
    _scheduler->schedule(callback, this, interval, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key)
{
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    // A repeat count of 0 means one call after the delay, since the callback runs repeat + 1
    // times.
    _scheduler->schedule(callback, this, 0.0f, 0, delay, !_running, key);
}

bool Node::isScheduled(const std::string& key) const
{
    return _scheduler->isScheduled(key, this);
}

void Node::unschedule(const std::string& key)
{
    _scheduler->unschedule(key, this);
}

void Node::unscheduleAllCallbacks()
{
    _scheduler->unscheduleAllForTarget(this);
}

// ---- Components ---------------------------------------------------------------------------------------

bool Node::addComponent(Component* component)
{
    KILN_CHECK_RETURN(component != nullptr, false, logger, "a null component refused");
    if (!_componentContainer)
    {
        _componentContainer = std::make_unique<ComponentContainer>(this);
    }
    scheduleUpdate();
    if (!_componentContainer->add(component))
    {
        return false;
    }
    // On a node that is not running the component is entered later, by the container in
    // Node::onEnter.
    if (_running)
    {
        component->onEnter();
    }
    return true;
}

bool Node::removeComponent(std::string_view name)
{
    return _componentContainer && _componentContainer->remove(name);
}

bool Node::removeComponent(Component* component)
{
    return _componentContainer && _componentContainer->remove(component);
}

void Node::removeAllComponents()
{
    if (_componentContainer)
    {
        // The container object itself stays, which is why onEnter, onExit and update also ask
        // whether it is empty.
        _componentContainer->removeAll();
    }
}

Component* Node::getComponent(std::string_view name) const
{
    return _componentContainer ? _componentContainer->get(name) : nullptr;
}

// ---- Colour and opacity -------------------------------------------------------------------------------

namespace
{

// channel × parent / 255, in double precision, truncated.
std::uint8_t cascaded(std::uint8_t own, std::uint8_t parent)
{
    // 128 under a parent of 200 gives 100.39, stored as 100. A parent value of 255 leaves the
    // channel unchanged and 0 makes it 0; the result never exceeds either input, so it fits in a
    // byte.
    return static_cast<std::uint8_t>(static_cast<double>(own) * static_cast<double>(parent) / 255.0);
}

} // namespace

void Node::setOpacity(std::uint8_t opacity)
{
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::setDisplayedOpacityFrom(std::uint8_t parentOpacity)
{
    // Computed from the real value and not from the displayed one, so repeated updates do not fade
    // the node further.
    _displayedOpacity = cascaded(_realOpacity, parentOpacity);
}

void Node::setDisplayedColorFrom(const Color3B& parentColor)
{
    _displayedColor.r = cascaded(_realColor.r, parentColor.r);
    _displayedColor.g = cascaded(_realColor.g, parentColor.g);
    _displayedColor.b = cascaded(_realColor.b, parentColor.b);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    setDisplayedOpacityFrom(parentOpacity);
    updateColor();
    if (_cascadeOpacityEnabled)
    {
        for (Node* child : _children)
        {
            // Children get this node's displayed value, which already includes its ancestors. With
            // a real opacity of 128 under a parent of 200, 100 is passed on, and a child of 128
            // then shows 50.
            child->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (_cascadeOpacityEnabled == enabled)
    {
        return;
    }
    // Must be stored before the update below, because updateDisplayedOpacity reads it to decide
    // whether to go on to the children.
    _cascadeOpacityEnabled = enabled;
    if (enabled)
    {
        updateCascadeOpacity();
    }
    else
    {
        disableCascadeOpacity();
    }
}

void Node::updateCascadeOpacity()
{
    std::uint8_t parentOpacity = 255;
    // The parent's flag decides whether this node is affected; the node's own flag only decides
    // whether its children are. A root, or a node under a parent that does not cascade, is
    // computed against 255.
    if (_parent != nullptr && _parent->isCascadeOpacityEnabled())
    {
        parentOpacity = _parent->getDisplayedOpacity();
    }
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity()
{
    _displayedOpacity = _realOpacity;
    for (Node* child : _children)
    {
        // 255 is the neutral factor: each child returns to its own real opacity and passes that on
        // below if it cascades itself.
        child->updateDisplayedOpacity(255);
    }
}

void Node::setColor(const Color3B& color)
{
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    setDisplayedColorFrom(parentColor);
    // Runs after the displayed colour is stored, so that an override can read the new value, and
    // before the children are updated.
    updateColor();
    if (_cascadeColorEnabled)
    {
        for (Node* child : _children)
        {
            child->updateDisplayedColor(_displayedColor);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (_cascadeColorEnabled == enabled)
    {
        return;
    }
    _cascadeColorEnabled = enabled;
    if (enabled)
    {
        updateCascadeColor();
    }
    else
    {
        disableCascadeColor();
    }
}

void Node::updateCascadeColor()
{
    Color3B parentColor = Color3B::WHITE;
    // The same rule as for opacity, with white as the neutral colour: each channel multiplied by
    // 255 / 255 stays as it is.
    if (_parent != nullptr && _parent->isCascadeColorEnabled())
    {
        parentColor = _parent->getDisplayedColor();
    }
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor()
{
    for (Node* child : _children)
    {
        // White undoes the tint this node passed down, so the children show their own real colours
        // again.
        child->updateDisplayedColor(Color3B::WHITE);
    }
}

void Node::setCameraMask(unsigned short mask, bool applyChildren)
{
    // Applies to the children present now. A child added later keeps its own mask, because
    // attaching does not copy it.
    _cameraMask = mask;
    if (applyChildren)
    {
        for (Node* child : _children)
        {
            child->setCameraMask(mask, true);
        }
    }
}

// ---- Program state --------------------------------------------------------------------------------------

bool Node::setProgramState(backend::ProgramState* programState, bool needsRetain)
{
    // Nothing is taken over in this case: with `needsRetain` false, the caller still owns the
    // reference it passed.
    if (_programState.get() == programState)
    {
        return false;
    }
    _programState = needsRetain ? RefPtr<backend::ProgramState>(programState)
                                : RefPtr<backend::ProgramState>::adopt(programState);
    // Passing null clears a state that was set, and also answers false.
    return _programState != nullptr;
}

bool Node::setProgramStateByType(std::uint32_t programType)
{
    return setProgramStateByType(programType, nullptr);
}

bool Node::setProgramStateByType(std::uint32_t programType, Texture2D* texture)
{
    // The sampler flags are the upper 16 bits of the texture's flags: 0x00030001 gives 3.
    const std::uint32_t samplerFlags = texture != nullptr ? (texture->getFlags() >> 16) : 0;
    backend::ProgramState* state =
        backend::ProgramStateRegistry::getInstance()->newProgramState(programType, samplerFlags);
    // The registry hands over a reference of its own, so the node adopts it; retaining it again
    // would keep the state alive for ever.
    return setProgramState(state, false);
}

void Node::updateProgramStateTexture(Texture2D* texture)
{
    if (texture == nullptr || texture->getBackendTexture() == nullptr || !_programState)
    {
        return;
    }
    _programState->setTexture(texture->getBackendTexture());
}

} // namespace kiln
