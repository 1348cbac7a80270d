#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/2d/Font.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"

namespace kiln
{

// One character of a ".fnt" file.
struct BMFontCharDef
{
    std::uint32_t charID = 0;
    Rect rect;                // pixels of the page image, y downwards
    std::int16_t xOffset = 0; // pen position to the glyph's left edge
    std::int16_t yOffset = 0; // line top to the glyph's top
    std::int16_t xAdvance = 0;
};

// The contents of a bitmap-font ".fnt" file, text or binary ("BMF") form, shared through a process-wide
// cache by file name. The readers never read past their data and take a value only where its key and a
// well-formed number were found: a character line without its "id=" or one of its position keys adds
// nothing, a kerning line without its three values adds nothing, a binary block that runs past the end
// ends the reading. Lines are read up to 511 characters (the rest of a longer line is cut off) and page
// file names up to 254 characters (longer names are refused).
class BMFontConfiguration : public Ref
{
public:
    static constexpr std::size_t kMaxLineLength = 511;
    static constexpr std::size_t kMaxPageNameLength = 254;

    // The cached configuration of the file, or a newly parsed one (cached); null when the file is
    // missing or holds no font. Borrowed: the cache holds it until FontFNT::purgeConfigurations.
    [[nodiscard]] static BMFontConfiguration* create(const std::string& fntFile);

    BMFontConfiguration() = default;

    // Parse the file's bytes as read from `fntFile` (which names the folder of the page image). False
    // when nothing could be read: an empty text, a text starting with a zero byte.
    [[nodiscard]] bool parse(std::string_view bytes, const std::string& fntFile);
    [[nodiscard]] bool parseTextFile(std::string_view text, const std::string& fntFile);
    // A binary file always parses (blocks past its end are dropped).
    [[nodiscard]] bool parseBinaryFile(std::string_view bytes, const std::string& fntFile);

    const std::unordered_map<std::uint32_t, BMFontCharDef>& getCharacterDefinitions() const
    {
        return _fontDefDictionary;
    }
    const std::set<std::uint32_t>& getCharacterSet() const { return _characterSet; }
    bool hasCharacterSet() const { return _parsed; }
    int getCommonHeight() const { return _commonHeight; }
    int getFontSize() const { return _fontSize; }
    const std::string& getAtlasName() const { return _atlasName; }
    int getPaddingLeft() const { return _padding[0]; }
    int getPaddingTop() const { return _padding[1]; }
    int getPaddingRight() const { return _padding[2]; }
    int getPaddingBottom() const { return _padding[3]; }
    // The kerning amount from `first` to `second` in pixels, 0 when the pair has none.
    int getKerning(std::uint32_t first, std::uint32_t second) const;
    std::size_t getKerningCount() const { return _kerning.size(); }

private:
    void parseLine(std::string_view line, const std::string& fntFile);
    static std::uint64_t kerningKey(std::uint32_t first, std::uint32_t second)
    {
        return (static_cast<std::uint64_t>(first) << 32) | second;
    }

    std::unordered_map<std::uint32_t, BMFontCharDef> _fontDefDictionary;
    int _commonHeight = 0;
    int _padding[4] = {0, 0, 0, 0}; // left, top, right, bottom
    std::string _atlasName;
    std::unordered_map<std::uint64_t, int> _kerning;
    std::set<std::uint32_t> _characterSet;
    bool _parsed = false;
    int _fontSize = 0;
};

// A bitmap font over a configuration; its atlas points into the page image, or into a rectangle of a
// larger texture holding it (possibly turned by 90 degrees).
class FontFNT : public Font
{
public:
    // An autoreleased font, null when the configuration cannot be read. The rectangle is in pixels of
    // the texture; the zero rectangle means the whole page image.
    [[nodiscard]] static FontFNT* create(const std::string& fntFile, const Rect& imageRect = Rect(),
                                         bool imageRotated = false);
    // The font lying in the named sprite frame of the frame cache (its pixel rectangle and rotation);
    // null when the frame is unknown.
    [[nodiscard]] static FontFNT* createWithSpriteFrame(const std::string& fntFile,
                                                        const std::string& spriteFrameName);
    // Releases every cached configuration (fonts keep theirs alive).
    static void purgeConfigurations();
    static std::size_t getCachedConfigurationCount();

    [[nodiscard]] FontAtlas* createAtlas() override;
    std::vector<int> getKerningsForText(const std::u32string& text) const override;
    int getNativeFontSize() const { return _configuration->getFontSize(); }
    BMFontConfiguration* getConfiguration() const { return _configuration; }
    // In points (the pixel rectangle divided by the content scale factor).
    const Rect& getImageRect() const { return _imageRect; }

private:
    FontFNT(BMFontConfiguration* configuration, const Rect& imageRect, bool imageRotated);

    RefPtr<BMFontConfiguration> _configuration;
    Rect _imageRect;
    bool _imageRotated = false;
};

} // namespace kiln
