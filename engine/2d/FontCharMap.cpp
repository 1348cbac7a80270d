/*
 * Turns an image cut into equal cells into a font whose characters follow one another from a first
 * code. The create overloads narrow down to the one taking a texture: the property list names an
 * image, the image is loaded, and the texture is wrapped in an autoreleased font. createAtlas then
 * computes every cell position at once, so nothing is rendered later.
 */
#include "engine/2d/FontCharMap.h"

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontTextures.h"
#include "engine/2d/TextScale.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"

namespace
{
constexpr kiln::Logger logger{"FONT"};
} // namespace

namespace kiln
{

FontCharMap::FontCharMap(Texture2D* texture, int itemWidth, int itemHeight, int firstChar)
    : _texture(texture), _mapStartChar(firstChar), _itemWidth(itemWidth), _itemHeight(itemHeight)
{
}

FontCharMap* FontCharMap::create(const std::string& plistFile)
{
    FileUtils* files = FileUtils::getInstance();
    KILN_CHECK_RETURN(files != nullptr, nullptr, logger, "no file layer for '{}'", plistFile);
    const std::string path = files->fullPathForFilename(plistFile);
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? path : path.substr(0, slash);
    ValueMap dict = files->readValueMapFromFile(path);
    const std::string textureFile = folder + "/" + dict["textureFilename"].asString();
    return create(textureFile, dict["itemWidth"].asInt(), dict["itemHeight"].asInt(),
                  dict["firstChar"].asInt());
}

FontCharMap* FontCharMap::create(const std::string& imageFile, int itemWidth, int itemHeight, int firstChar)
{
    // Checked before the image is loaded, so a bad cell size costs no texture. The overload below
    // checks again because it can be called directly.
    KILN_CHECK_RETURN(itemWidth > 0 && itemHeight > 0, nullptr, logger,
                      "character map '{}' with cells of {} x {} refused", imageFile, itemWidth, itemHeight);
    Texture2D* texture = loadFontTexture(imageFile);
    return texture != nullptr ? create(texture, itemWidth, itemHeight, firstChar) : nullptr;
}

FontCharMap* FontCharMap::create(Texture2D* texture, int itemWidth, int itemHeight, int firstChar)
{
    KILN_CHECK_RETURN(texture != nullptr, nullptr, logger, "character map without a texture refused");
    KILN_CHECK_RETURN(itemWidth > 0 && itemHeight > 0, nullptr, logger,
                      "character map with cells of {} x {} refused", itemWidth, itemHeight);
    auto* font = new FontCharMap(texture, itemWidth, itemHeight, firstChar);
    // The pool now owns the first reference; the font survives because the atlas made from it
    // retains it.
    font->autorelease();
    return font;
}

FontAtlas* FontCharMap::createAtlas()
{
    auto* atlas = new FontAtlas(this);
    // Whole cells only: a texture 100 pixels wide with cells of 16 has 6 columns, and the last 4
    // pixels are ignored. The divisions rely on create having refused sizes below 1.
    const int rows = _texture->getPixelHeight() / _itemHeight;
    const int columns = _texture->getPixelWidth() / _itemWidth;
    atlas->setLineHeight(static_cast<float>(_itemHeight));
    const float scale = contentScaleFactor();
    LetterDefinition letter;
    letter.valid = true;
    // The advance stays in pixels while the cell size below is divided down to points, the same
    // split TrueType atlases use.
    letter.xAdvance = _itemWidth;
    letter.width = static_cast<float>(_itemWidth) / scale;
    letter.height = static_cast<float>(_itemHeight) / scale;
    // Wider than int, so counting up from a large first character cannot overflow.
    long long character = _mapStartChar;
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column, ++character)
        {
            // Cells outside the Unicode range are skipped but still counted, so later cells keep
            // their codes. The upper bound also stays clear of the shaped-glyph keys, which start
            // at 0x110000.
            if (character < 0 || character > 0x10FFFF)
                continue;
            // With cells of 8 x 16, 16 columns, a first character of 32 and a scale of 1,
            // character 49 lies in row 1, column 1, at U 8 and V 16.
            letter.U = static_cast<float>(column * _itemWidth) / scale;
            letter.V = static_cast<float>(row * _itemHeight) / scale;
            atlas->addLetterDefinition(static_cast<char32_t>(character), letter);
        }
    }
    // Index 0 matches the textureID that the definitions keep by default.
    atlas->addTexture(_texture, 0);
    return atlas;
}

} // namespace kiln
