/*
 * Turns a text into one textured quad per byte, each showing one cell of a texture divided into
 * equal cells. The two factories build the atlas node from a file or a loaded texture and share a
 * last step that sets the first character and then the text. setString makes room in the atlas,
 * stores the text and has updateAtlasValues write positions, texture coordinates and colours;
 * updateColor repaints the colours alone. The atlas may hold more quads than the text needs, so
 * _quadsToDraw must follow the text's length.
 */
#include "engine/2d/LabelAtlas.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace
{
constexpr kiln::Logger logger{"LABEL"};
} // namespace

namespace kiln
{

LabelAtlas* LabelAtlas::finish(LabelAtlas* label, bool initialised, const std::string& text, int startCharMap)
{
    if (!initialised)
    {
        // Nothing else holds the label yet and it is not in the autorelease pool, so a plain
        // delete ends it.
        delete label;
        return nullptr;
    }
    // Must come before setString, whose updateAtlasValues subtracts this value from each byte to
    // find its cell.
    label->_mapStartChar = startCharMap;
    label->setString(text);
    label->autorelease();
    return label;
}

LabelAtlas* LabelAtlas::create(const std::string& text, std::string_view charMapFile, int itemWidth,
                               int itemHeight, int startCharMap)
{
    KILN_CHECK_RETURN(itemWidth > 0 && itemHeight > 0, nullptr, logger,
                      "character map item size {}x{} refused", itemWidth, itemHeight);
    auto* label = new LabelAtlas();
    const bool initialised =
        label->initWithTileFile(charMapFile, itemWidth, itemHeight, static_cast<int>(text.size()));
    return finish(label, initialised, text, startCharMap);
}

LabelAtlas* LabelAtlas::create(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
                               int startCharMap)
{
    KILN_CHECK_RETURN(itemWidth > 0 && itemHeight > 0, nullptr, logger,
                      "character map item size {}x{} refused", itemWidth, itemHeight);
    auto* label = new LabelAtlas();
    const bool initialised =
        label->initWithTexture(texture, itemWidth, itemHeight, static_cast<int>(text.size()));
    return finish(label, initialised, text, startCharMap);
}

LabelAtlas::~LabelAtlas() = default;

void LabelAtlas::setString(const std::string& label)
{
    const std::size_t length = label.size();
    if (_textureAtlas && length > _textureAtlas->getTotalQuads() && length > _textureAtlas->getCapacity())
    {
        // Nothing has been assigned at this point, so a failed resize leaves the old text, quads,
        // content size and draw count in step with one another.
        if (!_textureAtlas->resizeCapacity(length))
        {
            logger.warning("no room for the {} characters of a character-map label", length);
            return;
        }
    }
    _string = label;
    updateAtlasValues();
    setContentSize(
        Size(static_cast<float>(length) * static_cast<float>(_itemWidth), static_cast<float>(_itemHeight)));
    _quadsToDraw = length;
}

void LabelAtlas::updateAtlasValues()
{
    // _itemsPerRow is the divisor for the cell's column and row below, so zero has to stop here.
    if (_itemsPerRow == 0 || !_textureAtlas || getTexture() == nullptr)
    {
        return;
    }
    const std::size_t length = _string.size();
    const Texture2D* texture = getTexture();
    const float textureWide = static_cast<float>(texture->getPixelWidth());
    const float textureHigh = static_cast<float>(texture->getPixelHeight());
    // Item sizes are multiplied up to texture pixels: an item 16 wide at a scale factor of 2
    // covers 32 pixels, which is 0.0625 of a 512-pixel texture. Positions keep the unscaled size.
    const float scale = _ignoreContentScaleFactor ? 1.0f : Director::getInstance()->getContentScaleFactor();
    const float cellWide = static_cast<float>(_itemWidth) * scale;
    const float cellHigh = static_cast<float>(_itemHeight) * scale;
    const float itemWide = static_cast<float>(_itemWidth);
    const float itemHigh = static_cast<float>(_itemHeight);
    const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);

    if (length > _textureAtlas->getTotalQuads())
    {
        _textureAtlas->growTotalQuads(length - _textureAtlas->getTotalQuads());
    }
    TexturedQuad* quads = _textureAtlas->getQuads();
    for (std::size_t i = 0; i < length; ++i)
    {
        // The mask wraps bytes below the first character: with a first character of 48, byte 53
        // gives cell 5 and byte 32 gives -16, which becomes 240. At 10 cells per row, cell 25 is
        // column 5 of row 2.
        const int cell = (static_cast<unsigned char>(_string[i]) - _mapStartChar) & 0xFF;
        const int cellX = cell % _itemsPerRow;
        const int cellY = cell / _itemsPerRow;
        const float left = static_cast<float>(cellX) * cellWide / textureWide;
        const float right = left + cellWide / textureWide;
        const float top = static_cast<float>(cellY) * cellHigh / textureHigh;
        const float bottom = top + cellHigh / textureHigh;
        const float x = static_cast<float>(i) * itemWide;

        TexturedQuad& quad = quads[i];
        quad.tl = {Vec3(x, itemHigh, 0), color, {left, top}};
        quad.bl = {Vec3(x, 0, 0), color, {left, bottom}};
        quad.tr = {Vec3(x + itemWide, itemHigh, 0), color, {right, top}};
        quad.br = {Vec3(x + itemWide, 0, 0), color, {right, bottom}};
    }
    _textureAtlas->setDirty(true);
}

void LabelAtlas::updateColor()
{
    if (!_textureAtlas)
    {
        return;
    }
    // The atlas node has folded the opacity into the colour already when it modifies the colour: a second
    // multiplication here would darken the text twice.
    const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    // The atlas can hold fewer quads than the text has bytes when updateAtlasValues returned
    // early, so the smaller count bounds the loop.
    const std::size_t length = std::min(_string.size(), _textureAtlas->getTotalQuads());
    TexturedQuad* quads = _textureAtlas->getQuads();
    for (std::size_t i = 0; i < length; ++i)
    {
        TexturedQuad quad = quads[i];
        quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
        _textureAtlas->updateQuad(quad, i);
    }
}

void LabelAtlas::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    ++_visitCount;
    AtlasNode::visit(renderer, parentTransform, parentFlags);
}

std::string LabelAtlas::getDescription() const
{
    return StringUtils::format("<LabelAtlas | Tag = %d, Label = '%s'>", _tag, _string.c_str());
}

} // namespace kiln
