#include "engine/ui/Widget.h"

namespace kiln::ui
{

bool Widget::init()
{
    if (!ProtectedNode::init())
        return false;
    initRenderer();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreContentAdaptWithSize(true);
    return true;
}

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
    if (_unifySize)
    {
        setContentSize(_customSize);
        return;
    }
    if (_ignoreSize == ignore)
        return;
    _ignoreSize = ignore;
    setContentSize(ignore ? getVirtualRendererSize() : _customSize);
}

void Widget::setContentSize(const Size& contentSize)
{
    if (contentSize.equals(_contentSize))
        return;
    ProtectedNode::setContentSize(contentSize);
    _customSize = contentSize;
    if (!_unifySize && _ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
}

void Widget::updateContentSizeWithTextureSize(const Size& size)
{
    setContentSize(_unifySize || _ignoreSize ? size : _customSize);
}

void Widget::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (!_visible)
        return;
    adaptRenderers();
    ProtectedNode::visit(renderer, parentTransform, parentFlags);
}

} // namespace kiln::ui
