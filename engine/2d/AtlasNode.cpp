/*
 * Sets up and draws a node whose quads, kept in a texture atlas, share one texture. Initialisation
 * builds the atlas, then the program state, and then derives the blend function and the grid
 * counts from the texture. The blend function and the folding of opacity into the colour both
 * follow from whether the texture has premultiplied alpha, so a texture change runs
 * updateBlendFunc again. draw uses the uniform location cached by setProgramState and queues a
 * single quad command.
 */
#include "engine/2d/AtlasNode.h"

#include <algorithm>

#include "engine/2d/TextureFiles.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

AtlasNode::AtlasNode() = default;

AtlasNode::~AtlasNode() = default;

AtlasNode* AtlasNode::create(std::string_view tileFile, int itemWidth, int itemHeight, int itemsToRender)
{
    auto* node = new AtlasNode();
    if (!node->initWithTileFile(tileFile, itemWidth, itemHeight, itemsToRender))
    {
        // Not yet in the autorelease pool, so it is deleted directly.
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool AtlasNode::initWithTileFile(std::string_view tileFile, int itemWidth, int itemHeight, int itemsToRender)
{
    Texture2D* texture =
        textureForFile(_director->getTextureCache(), tileFile, Texture2D::getDefaultPixelFormat());
    return texture != nullptr && initWithTexture(texture, itemWidth, itemHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int itemWidth, int itemHeight, int itemsToRender)
{
    if (texture == nullptr)
    {
        return false;
    }
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _colorUnmodified = Color3B::WHITE;
    _isOpacityModifyRGB = true;
    _blendFunc = BLEND_PREMULTIPLIED;

    _textureAtlas = RefPtr<TextureAtlas>::adopt(new TextureAtlas());
    // A negative item count becomes 0 here and in _quadsToDraw; cast unclamped, it would turn into
    // a huge size.
    if (!_textureAtlas->init(texture, static_cast<std::size_t>(std::max(itemsToRender, 0))))
    {
        _textureAtlas = nullptr;
        return false;
    }
    (void)Node::setProgramStateByType(backend::ProgramType::POSITION_TEXTURE_COLOR, texture); // a new state
    // Replaces the provisional blend function and opacity flag set above with those that suit the
    // texture.
    updateBlendFunc();
    calculateMaxItems();
    _quadsToDraw = static_cast<std::size_t>(std::max(itemsToRender, 0));
    return true;
}

bool AtlasNode::setProgramState(backend::ProgramState* programState, bool needsRetain)
{
    if (!Node::setProgramState(programState, needsRetain))
    {
        return false;
    }
    backend::ProgramState* state = getProgramState();
    // The command and the cached uniform location belong to one program state, so both are renewed
    // whenever it changes; draw would otherwise write through a location of the previous program.
    _quadCommand.getPipelineDescriptor().programState = state;
    _mvpLocation = state->getUniformLocation("u_MVPMatrix");
    updateProgramStateTexture(getTexture());
    return true;
}

void AtlasNode::calculateMaxItems()
{
    const Texture2D* texture = getTexture();
    // Also keeps the divisions below from dividing by zero.
    if (texture == nullptr || _itemWidth <= 0 || _itemHeight <= 0)
    {
        _itemsPerRow = _itemsPerColumn = 0;
        return;
    }
    const Size size =
        _ignoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    // Truncates, so a partial item at the edge does not count: a width of 100 with items 32 wide
    // gives 3 per row.
    _itemsPerRow = static_cast<int>(size.width / static_cast<float>(_itemWidth));
    _itemsPerColumn = static_cast<int>(size.height / static_cast<float>(_itemHeight));
}

void AtlasNode::updateBlendFunc()
{
    const Texture2D* texture = getTexture();
    const bool premultiplied = texture != nullptr && texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BLEND_PREMULTIPLIED : BLEND_STRAIGHT;
    setOpacityModifyRGB(premultiplied);
    // The call above is virtual; this write makes the field match the texture even if an override
    // does not set it.
    _isOpacityModifyRGB = premultiplied;
}

Texture2D* AtlasNode::getTexture() const
{
    return _textureAtlas ? _textureAtlas->getTexture() : nullptr;
}

void AtlasNode::setTexture(Texture2D* texture)
{
    if (!_textureAtlas)
    {
        return;
    }
    // Must come first, as updateBlendFunc reads the texture back from the atlas.
    _textureAtlas->setTexture(texture);
    updateProgramStateTexture(texture);
    updateBlendFunc();
}

void AtlasNode::setIgnoreContentScaleFactor(bool ignore)
{
    if (_ignoreContentScaleFactor == ignore)
    {
        return;
    }
    _ignoreContentScaleFactor = ignore;
    // Reads the flag just set, and must run before updateAtlasValues so that a subclass fills its
    // quads from the new counts.
    calculateMaxItems();
    updateAtlasValues();
}

// ---- Colour ---------------------------------------------------------------------------------------------

void AtlasNode::setOpacity(std::uint8_t opacity)
{
    Node::setOpacity(opacity);
    if (_isOpacityModifyRGB)
    {
        // Starts from the unmodified colour, so repeated opacity changes do not darken an already
        // scaled one.
        setColor(_colorUnmodified);
    }
}

const Color3B& AtlasNode::getColor() const
{
    return _isOpacityModifyRGB ? _colorUnmodified : Node::getColor();
}

void AtlasNode::setColor(const Color3B& color)
{
    _colorUnmodified = color;
    Color3B tinted = color;
    if (_isOpacityModifyRGB)
    {
        // Multiplies before dividing to keep precision in integers: a red of 200 at opacity 128
        // gives 25600 / 255 = 100.
        tinted.r = static_cast<std::uint8_t>(color.r * _displayedOpacity / 255);
        tinted.g = static_cast<std::uint8_t>(color.g * _displayedOpacity / 255);
        tinted.b = static_cast<std::uint8_t>(color.b * _displayedOpacity / 255);
    }
    Node::setColor(tinted);
}

void AtlasNode::setOpacityModifyRGB(bool modify)
{
    // Copied while the old flag still holds, since getColor chooses its source by that flag.
    // Turning the flag off thus restores a red of 200 that was being shown as 100.
    const Color3B color = getColor();
    _isOpacityModifyRGB = modify;
    setColor(color);
}

// ---- Drawing --------------------------------------------------------------------------------------------

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags)
{
    if (!_textureAtlas || _textureAtlas->getTotalQuads() == 0)
    {
        return;
    }
    backend::ProgramState* state = getProgramState();
    if (state != nullptr && _mvpLocation.isValid())
    {
        const Mat4& projection = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        state->setUniform(_mvpLocation, projection.m, sizeof(projection.m));
    }
    // Never more quads than the atlas holds.
    const std::size_t count = std::min(_quadsToDraw, _textureAtlas->getTotalQuads());
    _quadCommand.init(_globalZOrder, _textureAtlas->getTexture()->getBackendTexture(), _blendFunc,
                      _textureAtlas->getQuads(), static_cast<std::uint32_t>(count), transform, flags);
    // The renderer is given a pointer, so the command is a member that outlives this call rather
    // than a local.
    renderer->addCommand(&_quadCommand);
}

} // namespace kiln
