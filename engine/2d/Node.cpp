#include "engine/2d/Node.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Scheduler.h"
#include "engine/base/StringUtils.h"

namespace kiln
{

std::uint64_t Node::s_globalOrderOfArrival = 0;

Node* Node::create()
{
    auto* node = new Node();
    if (node->init())
    {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node()
{
    Director* director = Director::getInstance();
    _eventDispatcher = director->getEventDispatcher();
    safeRetain(_eventDispatcher);
    _scheduler = director->getScheduler();
    safeRetain(_scheduler);
}

Node::~Node()
{
    for (Node* child : _children)
    {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    if (_eventDispatcher != nullptr)
    {
        _eventDispatcher->removeEventListenersForNode(this);
    }
    safeRelease(_eventDispatcher);
    safeRelease(_scheduler);
}

void Node::setEventDispatcher(EventDispatcher* dispatcher)
{
    if (dispatcher == _eventDispatcher)
    {
        return;
    }
    if (_eventDispatcher != nullptr)
    {
        _eventDispatcher->removeEventListenersForNode(this);
    }
    safeRetain(dispatcher);
    safeRelease(_eventDispatcher);
    _eventDispatcher = dispatcher;
}

void Node::addChild(Node* child)
{
    addChild(child, child != nullptr ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder)
{
    if (child == nullptr || child->_parent != nullptr || child == this)
    {
        return;
    }
    child->retain();
    _children.push_back(child);
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++s_globalOrderOfArrival;
    _reorderChildDirty = true;
    if (_running)
    {
        child->onEnter();
        child->onEnterTransitionFinished();
    }
}

void Node::removeChild(Node* child, bool doCleanup)
{
    auto found = std::find(_children.begin(), _children.end(), child);
    if (child == nullptr || found == _children.end())
    {
        return;
    }
    if (_running)
    {
        child->onExitTransitionStarted();
        child->onExit();
    }
    if (doCleanup)
    {
        child->cleanup();
    }
    child->_parent = nullptr;
    _children.erase(found);
    child->release();
}

void Node::removeAllChildren()
{
    while (!_children.empty())
    {
        removeChild(_children.back(), true);
    }
}

void Node::removeFromParent()
{
    if (_parent != nullptr)
    {
        _parent->removeChild(this, true);
    }
}

void Node::sortAllChildren()
{
    if (!_reorderChildDirty)
    {
        return;
    }
    std::stable_sort(_children.begin(), _children.end(),
                     [](const Node* a, const Node* b)
                     {
                         return a->_localZOrder < b->_localZOrder ||
                                (a->_localZOrder == b->_localZOrder &&
                                 a->_orderOfArrival < b->_orderOfArrival);
                     });
    _reorderChildDirty = false;
    if (_eventDispatcher != nullptr)
    {
        _eventDispatcher->markNodeDirty(this);
    }
}

void Node::setLocalZOrder(int localZOrder)
{
    if (localZOrder == _localZOrder)
    {
        return;
    }
    _localZOrder = localZOrder;
    if (_parent != nullptr)
    {
        _orderOfArrival = ++s_globalOrderOfArrival;
        _parent->_reorderChildDirty = true;
    }
    if (_eventDispatcher != nullptr)
    {
        _eventDispatcher->markNodeDirty(this);
    }
}

void Node::setGlobalZOrder(float globalZOrder)
{
    if (globalZOrder == _globalZOrder)
    {
        return;
    }
    _globalZOrder = globalZOrder;
    if (_eventDispatcher != nullptr)
    {
        _eventDispatcher->markNodeDirty(this);
    }
}

void Node::setCameraMask(unsigned short mask, bool applyChildren)
{
    _cameraMask = mask;
    if (applyChildren)
    {
        for (Node* child : _children)
        {
            child->setCameraMask(mask, true);
        }
    }
}

void Node::onEnter()
{
    for (size_t i = 0; i < _children.size(); ++i)
    {
        _children[i]->onEnter();
    }
    resume();
    _running = true;
}

void Node::onEnterTransitionFinished()
{
    for (size_t i = 0; i < _children.size(); ++i)
    {
        _children[i]->onEnterTransitionFinished();
    }
}

void Node::onExitTransitionStarted()
{
    for (size_t i = 0; i < _children.size(); ++i)
    {
        _children[i]->onExitTransitionStarted();
    }
}

void Node::onExit()
{
    pause();
    _running = false;
    for (size_t i = 0; i < _children.size(); ++i)
    {
        _children[i]->onExit();
    }
}

void Node::cleanup()
{
    if (_scheduler != nullptr)
    {
        _scheduler->unscheduleAllForTarget(this);
    }
    for (size_t i = 0; i < _children.size(); ++i)
    {
        _children[i]->cleanup();
    }
}

void Node::pause()
{
    if (_scheduler != nullptr)
    {
        _scheduler->pauseTarget(this);
    }
    if (_eventDispatcher != nullptr)
    {
        _eventDispatcher->pauseEventListenersForNode(this);
    }
}

void Node::resume()
{
    if (_scheduler != nullptr)
    {
        _scheduler->resumeTarget(this);
    }
    if (_eventDispatcher != nullptr)
    {
        _eventDispatcher->resumeEventListenersForNode(this);
    }
}

Mat4 Node::transformFrom(const Mat4& parentTransform) const
{
    Mat4 transform = parentTransform;
    transform.translate(_position.x, _position.y, 0.0f);
    transform.scale(_scaleX, _scaleY, 1.0f);
    return transform;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (!_visible)
    {
        return;
    }
    const Mat4 transform = transformFrom(parentTransform);
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
    {
        _children[i]->visit(renderer, transform, parentFlags);
    }
    draw(renderer, transform, parentFlags);
    for (; i < _children.size(); ++i)
    {
        _children[i]->visit(renderer, transform, parentFlags);
    }
}

void Node::draw(Renderer*, const Mat4&, std::uint32_t) {}

std::string Node::getDescription() const
{
    return StringUtils::format("<Node | Tag = %d>", _tag);
}

} // namespace kiln
