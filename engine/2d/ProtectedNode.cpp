/*
 * Keeps a second list of children beside the ordinary one and carries the node's lifecycle,
 * drawing and cascade calls through to it. Adding a child checks it, appends it, sets its order,
 * tag and parent, and marks the list dirty; the next visit sorts the list before walking it. The
 * enter, exit and cleanup overrides call the base version first and then pass the same call to the
 * protected children. Removal goes through the base class's detach helpers, with the protected
 * list as their argument.
 */
#include "engine/2d/ProtectedNode.h"

#include "engine/base/Director.h"

namespace kiln
{

ProtectedNode* ProtectedNode::create()
{
    // A node whose init fails has not been given to the autorelease pool yet, so it is deleted
    // directly. On success the pool holds the creating reference, and a caller that keeps the node
    // must retain it.
    auto* node = new ProtectedNode();
    if (!node->init())
    {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ProtectedNode::~ProtectedNode()
{
    // Protected children stop their actions and timers even when this node never ran.
    for (Node* child : _protectedChildren)
    {
        // A running child must leave the scene before its cleanup, in the same order as a normal
        // exit: transition started, then exit.
        if (_running)
        {
            child->onExitTransitionStarted();
            child->onExit();
        }
        child->cleanup();
        // Someone else may still hold a reference to the child, which would otherwise keep a
        // pointer to this destroyed parent.
        child->setParent(nullptr);
    }
}

void ProtectedNode::addProtectedChild(Node* child)
{
    // The check has to come first because the next call reads the child's own order and tag, which
    // a null child does not have. The three-argument form repeats it for callers that come in
    // directly.
    if (canAddChild(child))
    {
        addProtectedChild(child, child->getLocalZOrder(), child->getTag());
    }
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder)
{
    if (canAddChild(child))
    {
        addProtectedChild(child, localZOrder, child->getTag());
    }
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag)
{
    if (!canAddChild(child))
    {
        return;
    }
    // Makes room for four on the first add, so that small sets of protected children don't regrow
    // the list one by one.
    if (_protectedChildren.empty() && _protectedChildren.capacity() < 4)
    {
        _protectedChildren.reserve(4);
    }
    _reorderProtectedChildDirty = true;
    _protectedChildren.pushBack(child);
    child->setLocalZOrder(localZOrder);
    child->setTag(tag);
    // Replaces whatever global order the child had, so it is drawn in the same global layer as
    // this node; setGlobalZOrder keeps the two equal later.
    child->setGlobalZOrder(_globalZOrder);
    child->setParent(this);
    child->updateOrderOfArrival();
    enterAttachedChild(child);
}

// Tags need not be unique. The first match in list order wins, and sorting can change which one
// that is.
Node* ProtectedNode::getProtectedChildByTag(int tag)
{
    for (Node* child : _protectedChildren)
    {
        if (child != nullptr && child->getTag() == tag)
        {
            return child;
        }
    }
    return nullptr;
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanup)
{
    detachChildFrom(_protectedChildren, child, cleanup);
}

void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup)
{
    if (Node* child = getProtectedChildByTag(tag))
    {
        removeProtectedChild(child, cleanup);
    }
}

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup)
{
    detachAllChildrenFrom(_protectedChildren, cleanup);
}

// Only marks the list; the sort waits for the next visit, so many reorders in one frame cost one
// sort. Membership is not checked, so the child must be one of this node's protected children.
void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder)
{
    if (child == nullptr)
    {
        return;
    }
    _reorderProtectedChildDirty = true;
    child->updateOrderOfArrival();
    child->setLocalZOrder(localZOrder);
}

void ProtectedNode::sortAllProtectedChildren()
{
    if (_reorderProtectedChildDirty)
    {
        sortNodes(_protectedChildren);
        _reorderProtectedChildDirty = false;
    }
}

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (!_visible)
    {
        return;
    }
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
    _director->pushModelView(_modelViewTransform);

    sortAllChildren();
    sortAllProtectedChildren();

    // The two lists are walked separately and their orders are not compared with each other. With
    // ordinary children at -1 and 0 and protected ones at -2 and 3, the sequence is ordinary -1,
    // protected -2, this node, protected 3, ordinary 0. Both indexes carry on into the later
    // loops, which therefore start at the first child with order 0 or more.
    std::size_t i = 0;
    for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i)
    {
        _children[i]->visit(renderer, _modelViewTransform, flags);
    }
    std::size_t j = 0;
    for (; j < _protectedChildren.size() && _protectedChildren[j]->getLocalZOrder() < 0; ++j)
    {
        _protectedChildren[j]->visit(renderer, _modelViewTransform, flags);
    }
    if (isVisitableByVisitingCamera())
    {
        draw(renderer, _modelViewTransform, flags);
    }
    for (; j < _protectedChildren.size(); ++j)
    {
        _protectedChildren[j]->visit(renderer, _modelViewTransform, flags);
    }
    for (; i < _children.size(); ++i)
    {
        _children[i]->visit(renderer, _modelViewTransform, flags);
    }

    _director->popModelView();
}

void ProtectedNode::setGlobalZOrder(float globalZOrder)
{
    Node::setGlobalZOrder(globalZOrder);
    for (Node* child : _protectedChildren)
    {
        child->setGlobalZOrder(globalZOrder);
    }
}

void ProtectedNode::onEnter()
{
    Node::onEnter();
    // The index and the size read on each pass keep the loop valid if a callback makes the list
    // grow, where a range-for could be left with stale iterators.
    for (std::size_t i = 0; i < _protectedChildren.size(); ++i)
    {
        _protectedChildren[i]->onEnter();
    }
}

void ProtectedNode::onEnterTransitionFinished()
{
    Node::onEnterTransitionFinished();
    for (std::size_t i = 0; i < _protectedChildren.size(); ++i)
    {
        _protectedChildren[i]->onEnterTransitionFinished();
    }
}

void ProtectedNode::onExit()
{
    Node::onExit();
    for (std::size_t i = 0; i < _protectedChildren.size(); ++i)
    {
        _protectedChildren[i]->onExit();
    }
}

void ProtectedNode::onExitTransitionStarted()
{
    Node::onExitTransitionStarted();
    for (std::size_t i = 0; i < _protectedChildren.size(); ++i)
    {
        _protectedChildren[i]->onExitTransitionStarted();
    }
}

void ProtectedNode::cleanup()
{
    Node::cleanup();
    for (std::size_t i = 0; i < _protectedChildren.size(); ++i)
    {
        _protectedChildren[i]->cleanup();
    }
}

void ProtectedNode::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    setDisplayedOpacityFrom(parentOpacity);
    updateColor();
    if (_cascadeOpacityEnabled)
    {
        for (Node* child : _children)
        {
            child->updateDisplayedOpacity(_displayedOpacity);
        }
    }
    // Outside the cascade test on purpose of effect: protected children follow the displayed
    // opacity even when the ordinary children don't.
    for (Node* child : _protectedChildren)
    {
        child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor)
{
    setDisplayedColorFrom(parentColor);
    updateColor();
    if (_cascadeColorEnabled)
    {
        for (Node* child : _children)
        {
            child->updateDisplayedColor(_displayedColor);
        }
    }
    for (Node* child : _protectedChildren)
    {
        child->updateDisplayedColor(_displayedColor);
    }
}

void ProtectedNode::setCameraMask(unsigned short mask, bool applyChildren)
{
    Node::setCameraMask(mask, applyChildren);
    if (applyChildren)
    {
        for (Node* child : _protectedChildren)
        {
            child->setCameraMask(mask, true);
        }
    }
}

void ProtectedNode::disableCascadeOpacity()
{
    _displayedOpacity = _realOpacity;
    for (Node* child : _children)
    {
        // 255 acts as a fully opaque parent, so the child's displayed opacity no longer carries
        // this node's share.
        child->updateDisplayedOpacity(255);
    }
    for (Node* child : _protectedChildren)
    {
        child->updateDisplayedOpacity(255);
    }
}

void ProtectedNode::disableCascadeColor()
{
    for (Node* child : _children)
    {
        child->updateDisplayedColor(Color3B::WHITE);
    }
    for (Node* child : _protectedChildren)
    {
        child->updateDisplayedColor(Color3B::WHITE);
    }
}

} // namespace kiln
