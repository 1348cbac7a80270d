#pragma once

#include "engine/2d/Node.h"

namespace kiln
{

// A node with a second child list, the protected children, which take part in visiting, entering,
// exiting, cleanup, camera masks, global Z order and colour and opacity cascades like ordinary children
// but which the ordinary child operations do not see. The base of every widget: its own renderers are
// protected children. The node holds one reference to each protected child. Main thread only.
class ProtectedNode : public Node
{
public:
    [[nodiscard]] static ProtectedNode* create();

    // Refused (with a log line) like addChild: null, parented, or this node or an ancestor.
    virtual void addProtectedChild(Node* child);
    virtual void addProtectedChild(Node* child, int localZOrder);
    virtual void addProtectedChild(Node* child, int localZOrder, int tag);
    // Borrowed; null when none.
    virtual Node* getProtectedChildByTag(int tag);
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    virtual void removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    virtual void reorderProtectedChild(Node* child, int localZOrder);
    virtual void sortAllProtectedChildren();

    const Vector<Node*>& getProtectedChildren() const { return _protectedChildren; }

    void setGlobalZOrder(float globalZOrder) override;
    void onEnter() override;
    void onEnterTransitionFinished() override;
    void onExit() override;
    void onExitTransitionStarted() override;
    void cleanup() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    using Node::visit;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void disableCascadeOpacity() override;
    void disableCascadeColor() override;

protected:
    ProtectedNode() = default;
    ~ProtectedNode() override;

    Vector<Node*> _protectedChildren;
    bool _reorderProtectedChildDirty = false;
};

} // namespace kiln
