#pragma once

#include <unordered_map>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/StencilStateManager.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

// A node whose children draw only where its stencil node has drawn, or only where it has not when
// inverted. The stencil draws into the stencil buffer only, never in colour; with an alpha threshold
// below 1 only its pixels of greater alpha count. The stencil is not a child: it enters, exits and is
// released with the clipping node and is visited only by it. Without a stencil the children draw
// unclipped. Main thread only.
class ClippingNode : public Node
{
public:
    // Autoreleased; null when initialisation fails.
    [[nodiscard]] static ClippingNode* create();
    [[nodiscard]] static ClippingNode* create(Node* stencil);

    bool init() override;
    virtual bool init(Node* stencil);

    Node* getStencil() const { return _stencil.get(); }
    // The same stencil again changes nothing; a running clipping node sends the old one its exit calls
    // and the new one its enter calls.
    void setStencil(Node* stencil);

    bool isInverted() const { return _stencilStateManager.isInverted(); }
    void setInverted(bool inverted) { _stencilStateManager.setInverted(inverted); }
    float getAlphaThreshold() const { return _stencilStateManager.getAlphaThreshold(); }
    // Back to exactly 1 gives every recorded stencil node its program state of before.
    void setAlphaThreshold(float alphaThreshold);

    // True with at least one child: a clipping node without children draws nothing, not its stencil.
    virtual bool hasContent() const { return !getChildren().empty(); }

    void onEnter() override;
    void onEnterTransitionFinished() override;
    void onExitTransitionStarted() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;

protected:
    ClippingNode() = default;
    ~ClippingNode() override;

private:
    // A stencil node's program state from before the alpha test replaced it (both held).
    struct OriginalState
    {
        RefPtr<Node> node;
        RefPtr<backend::ProgramState> programState;
    };

    void record(Node* node);
    // The alpha-test program for the stencil and every node below it.
    void applyAlphaTest(Node* node);

    RefPtr<Node> _stencil;
    StencilStateManager _stencilStateManager;
    std::unordered_map<Node*, OriginalState> _originalStencilProgramStates;
};

} // namespace kiln
