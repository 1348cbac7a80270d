#pragma once

#include <string>

#include "engine/2d/Font.h"
#include "engine/base/RefPtr.h"

namespace kiln
{

class Texture2D;

// One image cut into a grid of equal cells holding consecutive characters row by row, from a first
// character on (digit strips, score fonts). No kerning. Cells of 0 or fewer pixels are refused.
class FontCharMap : public Font
{
public:
    // From a property list with "textureFilename" (relative to the list's folder), "itemWidth",
    // "itemHeight" and "firstChar". Autoreleased; null (logged) when the image cannot be loaded or a
    // cell size is not positive.
    [[nodiscard]] static FontCharMap* create(const std::string& plistFile);
    [[nodiscard]] static FontCharMap* create(const std::string& imageFile, int itemWidth, int itemHeight,
                                             int firstChar);
    // Null only for a null texture or a cell size that is not positive.
    [[nodiscard]] static FontCharMap* create(Texture2D* texture, int itemWidth, int itemHeight,
                                             int firstChar);

    [[nodiscard]] FontAtlas* createAtlas() override;
    std::vector<int> getKerningsForText(const std::u32string&) const override { return {}; }

    Texture2D* getTexture() const { return _texture; }

private:
    FontCharMap(Texture2D* texture, int itemWidth, int itemHeight, int firstChar);

    RefPtr<Texture2D> _texture;
    int _mapStartChar = 0;
    int _itemWidth = 0;
    int _itemHeight = 0;
};

} // namespace kiln
