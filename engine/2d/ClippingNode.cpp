// The clipping node: its stencil drawn into the stencil buffer, then its content where the stencil
// allows, both inside two nested render groups with the stencil state manager's steps between them.

#include "engine/2d/ClippingNode.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Program.h"

namespace
{
constexpr kiln::Logger logger{"CLIPPING"};
} // namespace

namespace kiln
{

ClippingNode* ClippingNode::create()
{
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    auto* node = new ClippingNode();
    if (!node->init(stencil))
    {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode()
{
    // Something else may still hold the stencil, so its actions are stopped here and do not run on
    // after the clipping node is gone.
    if (_stencil)
    {
        _stencil->stopAllActions();
    }
}

bool ClippingNode::init()
{
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil)
{
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil)
{
    if (_stencil.get() == stencil)
    {
        return;
    }
    // The old stencil gets its exit calls while it is still held, because the reset below may
    // release the last reference to it.
    if (_stencil && _stencil->isRunning())
    {
        _stencil->onExitTransitionStarted();
        _stencil->onExit();
    }
    _stencil.reset(stencil);
    if (!_stencil)
    {
        return;
    }
    if (isRunning())
    {
        _stencil->onEnter();
        // Sent only when this node has already finished its own transition; otherwise
        // onEnterTransitionFinished passes it on later, and the stencil gets it once.
        if (_isTransitionFinished)
        {
            _stencil->onEnterTransitionFinished();
        }
    }
    record(stencil);
    // Only direct children are recorded here. Deeper nodes are recorded by applyAlphaTest just
    // before it replaces their state.
    for (Node* child : stencil->getChildren())
    {
        record(child);
    }
}

void ClippingNode::record(Node* node)
{
    // The first record wins. applyAlphaTest calls this at each visit, and by the second one the
    // node already carries an alpha-test state, which must not pass for the original. Holding the
    // node also keeps its address, the map's key, from being reused by another node.
    if (node != nullptr && !_originalStencilProgramStates.contains(node))
    {
        _originalStencilProgramStates.emplace(
            node, OriginalState{RefPtr<Node>(node), RefPtr<backend::ProgramState>(node->getProgramState())});
    }
}

void ClippingNode::setAlphaThreshold(float alphaThreshold)
{
    // Compares with the old threshold, so it must come before the manager is updated. Going from
    // 0.5 to 1 restores the states; from 1 to 1 does nothing.
    if (alphaThreshold == 1.0f && _stencilStateManager.getAlphaThreshold() != 1.0f && _stencil)
    {
        for (auto& [node, original] : _originalStencilProgramStates)
        {
            if (original.programState)
            {
                (void)original.node->setProgramState(original.programState.get(), true);
            }
        }
    }
    _stencilStateManager.setAlphaThreshold(alphaThreshold);
}

void ClippingNode::applyAlphaTest(Node* node)
{
    // One state per node: a state shared by the whole tree would draw every node with the texture of
    // the last one bound to it.
    backend::Program* program =
        backend::Program::getBuiltinProgram(backend::ProgramType::POSITION_TEXTURE_COLOR_ALPHA_TEST);
    if (program == nullptr)
    {
        logger.warning("no alpha-test program; the stencil keeps its own");
        return;
    }
    auto state = RefPtr<backend::ProgramState>::adopt(new backend::ProgramState(program));
    const float threshold = _stencilStateManager.getAlphaThreshold();
    // The threshold is copied into each new state. As visit calls this every time the threshold is
    // below 1, a changed value or a node newly added to the stencil is picked up at the next
    // visit.
    state->setUniform(state->getUniformLocation("u_alpha_value"), &threshold, sizeof(threshold));
    // Must precede the replacement, or the state saved would be the alpha-test one.
    record(node);
    (void)node->setProgramState(state.get(), true);
    for (Node* child : node->getChildren())
    {
        applyAlphaTest(child);
    }
}

// ---- Life cycle -----------------------------------------------------------------------------------------

void ClippingNode::onEnter()
{
    Node::onEnter();
    // The stencil is not among the children, so Node does not forward life-cycle calls to it. It
    // enters after this node and, in onExit, leaves before it.
    if (_stencil)
    {
        _stencil->onEnter();
    }
}

void ClippingNode::onEnterTransitionFinished()
{
    Node::onEnterTransitionFinished();
    if (_stencil)
    {
        _stencil->onEnterTransitionFinished();
    }
}

void ClippingNode::onExitTransitionStarted()
{
    if (_stencil)
    {
        _stencil->onExitTransitionStarted();
    }
    Node::onExitTransitionStarted();
}

void ClippingNode::onExit()
{
    if (_stencil)
    {
        _stencil->onExit();
    }
    Node::onExit();
}

void ClippingNode::setCameraMask(unsigned short mask, bool applyChildren)
{
    Node::setCameraMask(mask, applyChildren);
    // Node's own pass over the children does not reach the stencil; without this a camera could
    // draw the content but skip the shape that clips it.
    if (_stencil)
    {
        _stencil->setCameraMask(mask, applyChildren);
    }
}

// ---- Drawing --------------------------------------------------------------------------------------------

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (!_visible || !hasContent())
    {
        return;
    }
    if (!_stencil)
    {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Brings _modelViewTransform up to date, so it must come before the push and before the visits
    // that pass it on.
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
    _director->pushModelView(_modelViewTransform);

    GroupCommand* outer = renderer->nextGroupCommand();
    // The outer group holds the whole sequence at this node's global order, so commands of other
    // nodes cannot sort in between and be drawn under this stencil state.
    outer->init(_globalZOrder);
    renderer->addCommand(outer);
    renderer->pushGroup(outer->getQueueId());

    _stencilStateManager.beginStencilDraw(_globalZOrder);
    if (_stencilStateManager.getAlphaThreshold() < 1.0f)
    {
        applyAlphaTest(_stencil.get());
    }
    _stencil->visit(renderer, _modelViewTransform, flags);

    CallbackCommand* afterShape = renderer->nextCallbackCommand();
    afterShape->init(_globalZOrder);
    // Runs when the renderer reaches the command, after this function has returned, so the node
    // must still be alive then.
    afterShape->func = [this] { _stencilStateManager.onAfterDrawShape(); };
    renderer->addCommand(afterShape);

    // Content gets a queue of its own because children may have other global orders. A child at 5
    // then sorts among the content only and cannot slip past the closing callback.
    GroupCommand* inner = renderer->nextGroupCommand();
    inner->init(_globalZOrder);
    renderer->addCommand(inner);
    renderer->pushGroup(inner->getQueueId());

    // Decides only whether this node draws itself; the children are visited either way.
    const bool drawable = isVisitableByVisitingCamera();
    sortAllChildren();
    std::size_t i = 0;
    for (; i < _children.size(); ++i)
    {
        Node* child = _children[i];
        // After sorting, children with negative local order come first. With orders -2, -1, 0, 3
        // this loop visits two, draw follows, and the second loop goes on from the same index with
        // 0 and 3.
        if (child == nullptr || child->getLocalZOrder() >= 0)
        {
            break;
        }
        child->visit(renderer, _modelViewTransform, flags);
    }
    if (drawable)
    {
        draw(renderer, _modelViewTransform, flags);
    }
    for (; i < _children.size(); ++i)
    {
        if (Node* child = _children[i])
        {
            child->visit(renderer, _modelViewTransform, flags);
        }
    }

    // The inner group is closed first, so the closing callback joins the outer queue behind all
    // the content.
    renderer->popGroup();
    CallbackCommand* afterContent = renderer->nextCallbackCommand();
    afterContent->init(_globalZOrder);
    afterContent->func = [this] { _stencilStateManager.onAfterDrawContent(); };
    renderer->addCommand(afterContent);
    renderer->popGroup();

    // Balances the push above; the early returns all come before that push.
    _director->popModelView();
}

} // namespace kiln
