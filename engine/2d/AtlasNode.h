#pragma once

#include <cstddef>
#include <string_view>

#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

// Draws a grid of equally sized items cut from one texture, held as quads in a texture atlas and drawn
// with one quad command. The node never fills the quads itself: subclasses do in updateAtlasValues. It
// holds one reference to its atlas. Main thread only.
class AtlasNode : public Node, public TextureProtocol
{
public:
    // An autoreleased node over the tile file; null when the image cannot be loaded.
    [[nodiscard]] static AtlasNode* create(std::string_view tileFile, int itemWidth, int itemHeight,
                                           int itemsToRender);

    // False when the texture cannot be loaded.
    [[nodiscard]] bool initWithTileFile(std::string_view tileFile, int itemWidth, int itemHeight,
                                        int itemsToRender);
    // False only without a texture.
    [[nodiscard]] bool initWithTexture(Texture2D* texture, int itemWidth, int itemHeight, int itemsToRender);

    // Fills the quads; nothing here.
    virtual void updateAtlasValues() {}

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    TextureAtlas* getTextureAtlas() const { return _textureAtlas.get(); }
    void setTextureAtlas(TextureAtlas* textureAtlas) { _textureAtlas.reset(textureAtlas); }
    std::size_t getQuadsToDraw() const { return _quadsToDraw; }
    void setQuadsToDraw(std::size_t quadsToDraw) { _quadsToDraw = quadsToDraw; }
    int getItemsPerRow() const { return _itemsPerRow; }
    int getItemsPerColumn() const { return _itemsPerColumn; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    // Item counts from the texture's pixel size instead of its size in points; recounts and refills.
    void setIgnoreContentScaleFactor(bool ignore);
    bool isIgnoreContentScaleFactor() const { return _ignoreContentScaleFactor; }

    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;
    void setOpacity(std::uint8_t opacity) override;
    // The colour last set, before the opacity was folded in.
    const Color3B& getColor() const override;
    void setColor(const Color3B& color) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }
    bool setProgramState(backend::ProgramState* programState, bool needsRetain) override;

protected:
    AtlasNode();
    ~AtlasNode() override;

    void calculateMaxItems();
    void updateBlendFunc();

    int _itemsPerRow = 0;
    int _itemsPerColumn = 0;
    int _itemWidth = 0;
    int _itemHeight = 0;
    Color3B _colorUnmodified{0, 0, 0};
    RefPtr<TextureAtlas> _textureAtlas;
    bool _isOpacityModifyRGB = false;
    BlendFunc _blendFunc;
    std::size_t _quadsToDraw = 0;
    bool _ignoreContentScaleFactor = false;
    QuadCommand _quadCommand;
    backend::UniformLocation _mvpLocation;
};

} // namespace kiln
