#pragma once

#include "engine/2d/ProtectedNode.h"

namespace kiln::ui
{

// The base of the UI widgets, so far with what the rich text needs of it: initialisation with the
// renderer hook, the ignore-size and unify-size rules between the custom size (the size asked for) and
// the content size, and a visit that adapts the renderers before drawing. The widget's renderers are
// protected children. Main thread only.
class Widget : public ProtectedNode
{
public:
    // The node's initialisation, then `initRenderer`; anchor (0.5, 0.5), ignoring the custom size.
    bool init() override;

    // Ignoring: the content size follows `getVirtualRendererSize`; otherwise it is the custom size. With
    // unify size on, only the custom size is applied again.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }

    // Sets the content size and stores it as the custom size; when ignoring the custom size (and unify
    // size is off) the content size becomes the renderer's natural size again.
    void setContentSize(const Size& contentSize) override;
    const Size& getCustomSize() const { return _customSize; }

    // The content size always equals the custom size (the ignore-size rule is bypassed).
    void setUnifySizeEnabled(bool enabled) { _unifySize = enabled; }
    bool isUnifySizeEnabled() const { return _unifySize; }

    // The renderer's natural size; the widget's content size here.
    virtual Size getVirtualRendererSize() const { return _contentSize; }

    // Nothing when invisible; otherwise `adaptRenderers`, then the protected node's visit.
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    using ProtectedNode::visit;

protected:
    Widget() = default;
    ~Widget() override = default;

    virtual void initRenderer() {}
    virtual void adaptRenderers() {}
    // Ends a layout or a renderer change: with unify size or ignore size on the size is applied, else
    // the custom size.
    void updateContentSizeWithTextureSize(const Size& size);

    bool _ignoreSize = false;
    bool _unifySize = false;
    Size _customSize;
};

} // namespace kiln::ui
