#include "engine/2d/LabelAtlas.h"

#include "engine/base/StringUtils.h"
#include "engine/renderer/Texture2D.h"

namespace kiln
{

LabelAtlas* LabelAtlas::create(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
                               int startCharMap)
{
    if (texture == nullptr || itemWidth <= 0 || itemHeight <= 0)
    {
        return nullptr;
    }
    auto* label = new LabelAtlas();
    label->_texture = texture;
    texture->retain();
    label->_itemWidth = itemWidth;
    label->_itemHeight = itemHeight;
    label->_mapStartChar = startCharMap;
    label->_string = text;
    label->autorelease();
    return label;
}

LabelAtlas::~LabelAtlas()
{
    safeRelease(_texture);
}

void LabelAtlas::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    ++_visitCount;
    Node::visit(renderer, parentTransform, parentFlags);
}

std::string LabelAtlas::getDescription() const
{
    return StringUtils::format("<LabelAtlas | Tag = %d, Label = '%s'>", _tag, _string.c_str());
}

} // namespace kiln
