// The ".fnt" readers (text lines of key=value pairs, and the binary "BMF" block layout), the
// configuration cache and the bitmap font's atlas.
//
// Bounds: a text line is read up to 511 characters, a page file name up to 254; binary blocks are read
// only while they lie wholly inside the data. Every number is scanned with its success checked; a value
// whose key is missing or whose text is no number is not taken. Main thread only; the cache is
// process-wide and holds one reference of each configuration.
#include "engine/2d/FontFNT.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontTextures.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TextScale.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace
{
constexpr kiln::Logger logger{"FONT"};
} // namespace

namespace kiln
{

namespace
{

std::unordered_map<std::string, RefPtr<BMFontConfiguration>>& configurations()
{
    // Built on the first call, so code that asks for a configuration during static initialisation
    // still finds a constructed map.
    static std::unordered_map<std::string, RefPtr<BMFontConfiguration>> cache;
    return cache;
}

// A cursor over one NUL-terminated line: finds keys and scans the numbers after them.
class LineScanner
{
public:
    explicit LineScanner(const std::string& line) : _line(line) {}

    // Moves past the next occurrence of the key (searched from the cursor); false when absent.
    bool seek(std::string_view key)
    {
        // The search runs forward from the cursor and leaves it unmoved on failure, so callers
        // must ask for keys in the order in which the line holds them.
        const std::size_t found = _line.find(key, _position);
        if (found == std::string::npos)
            return false;
        _position = found + key.size();
        return true;
    }

    // A decimal integer at the cursor (leading blanks and a sign allowed), saturated to [low, high].
    bool integer(long long low, long long high, long long& out)
    {
        const char* begin = _line.c_str() + _position;
        char* end = nullptr;
        errno = 0;
        // strtoll skips leading blanks and stops at the first character that does not belong to
        // the number. A number too large for long long comes back as the type's limit, so the
        // clamp below still holds: "70000" read for a 16-bit field gives 32767.
        const long long value = std::strtoll(begin, &end, 10);
        // Nothing was consumed: the output and the cursor stay as they were, and the caller keeps
        // its default.
        if (end == begin)
            return false;
        out = std::clamp(value, low, high);
        _position += static_cast<std::size_t>(end - begin);
        return true;
    }

    // The floating-point counterpart of integer(): a failed scan changes neither the output nor
    // the cursor.
    bool number(float& out)
    {
        const char* begin = _line.c_str() + _position;
        char* end = nullptr;
        const float value = std::strtof(begin, &end);
        if (end == begin)
            return false;
        // Only NaN differs from itself, and it becomes 0. Infinities and overflowing numbers are
        // pulled back to the largest finite float of their sign.
        out = value == value
                  ? std::clamp(value, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max())
                  : 0.f;
        _position += static_cast<std::size_t>(end - begin);
        return true;
    }

    // Blanks are not skipped here, while integer() does skip them: "1, 2" passes as two numbers
    // with a comma between them, "1 ,2" stops at the blank.
    bool expect(char c)
    {
        if (_position < _line.size() && _line[_position] == c)
        {
            ++_position;
            return true;
        }
        return false;
    }

    // Writes the output only when both the key and a number are found. If the key stands there
    // without a number, the cursor has already moved past the key.
    bool seekInt(std::string_view key, int& out)
    {
        long long value = 0;
        if (!seek(key) || !integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value))
            return false;
        out = static_cast<int>(value);
        return true;
    }

    // The range is applied before the cast, so a value outside 16 bits saturates instead of
    // wrapping: -40000 gives -32768.
    bool seekShort(std::string_view key, std::int16_t& out)
    {
        long long value = 0;
        if (!seek(key) || !integer(std::numeric_limits<std::int16_t>::min(),
                                   std::numeric_limits<std::int16_t>::max(), value))
            return false;
        out = static_cast<std::int16_t>(value);
        return true;
    }

    bool seekFloat(std::string_view key, float& out) { return seek(key) && number(out); }

    std::size_t position() const { return _position; }

private:
    // Borrowed: the string must outlive the scanner and stay unchanged. Its closing NUL is what
    // stops strtoll and strtof at the end of the line.
    const std::string& _line;
    std::size_t _position = 0;
};

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr shortens itself to the text's length, so a text shorter than the prefix compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// Little-endian reads inside a block already known to hold the bytes.
std::uint16_t readU16(const unsigned char* p)
{
    // The low byte comes first: 0x2C 0x01 gives 0x012C, which is 300.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::int16_t readS16(const unsigned char* p)
{
    // Takes the same 16 bits as two's complement: 0xFE 0xFF is 65534 unsigned and -2 here, as
    // offsets and kerning amounts need.
    return static_cast<std::int16_t>(readU16(p));
}
std::uint32_t readU32(const unsigned char* p)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

// ---- Configuration -----------------------------------------------------------------------------------

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile)
{
    auto& cache = configurations();
    // The key is the name exactly as the caller wrote it, so two spellings of one file are parsed
    // and held separately.
    if (const auto found = cache.find(fntFile); found != cache.end())
        return found->second.get();
    FileUtils* files = FileUtils::getInstance();
    KILN_CHECK_RETURN(files != nullptr, nullptr, logger, "no file layer for '{}'", fntFile);
    const std::string bytes = files->getStringFromFile(fntFile);
    auto configuration = RefPtr<BMFontConfiguration>::adopt(new BMFontConfiguration());
    // A failed parse leaves before the cache is touched, so the next call for this name reads the
    // file again.
    KILN_CHECK_RETURN(configuration->parse(bytes, fntFile), nullptr, logger,
                      "bitmap font '{}' is missing or empty", fntFile);
    // Taken before the move below empties the local pointer; from then on the cache's reference
    // keeps the object alive.
    BMFontConfiguration* result = configuration.get();
    cache.emplace(fntFile, std::move(configuration));
    return result;
}

bool BMFontConfiguration::parse(std::string_view bytes, const std::string& fntFile)
{
    if (bytes.empty() || bytes[0] == '\0')
        return false;
    // The form is chosen by content, not by file extension. Anything that does not start with
    // these three letters is read as text.
    if (bytes.size() > 2 && bytes.substr(0, 3) == "BMF")
        return parseBinaryFile(bytes, fntFile);
    return parseTextFile(bytes, fntFile);
}

bool BMFontConfiguration::parseTextFile(std::string_view text, const std::string& fntFile)
{
    if (text.empty() || text[0] == '\0')
        return false;
    std::size_t start = 0;
    // Text after the last line feed is not read.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start))
    {
        // The cuts happen in this order: line feed, length limit, first zero byte. A carriage
        // return before the line feed stays in the line, where it ends a number scan like any
        // other non-digit.
        std::string_view line = text.substr(start, end - start);
        line = line.substr(0, std::min(line.size(), kMaxLineLength));
        // Like a C string, a line ends at its first zero byte.
        line = line.substr(0, line.find('\0'));
        parseLine(line, fntFile);
        start = end + 1;
    }
    // Set even if no line was recognised. A configuration without characters is turned away later,
    // in FontFNT::createAtlas.
    _parsed = true;
    return true;
}

void BMFontConfiguration::parseLine(std::string_view lineView, const std::string& fntFile)
{
    // Copied because the view is not NUL-terminated: strtoll on the view itself could run on into
    // the next line of the file.
    const std::string line(lineView);
    LineScanner scan(line);
    // The prefix includes the first key, so a line that lists its keys in another order is
    // ignored.
    if (startsWith(line, "info face"))
    {
        int size = 0;
        if (scan.seekInt("size=", size))
            _fontSize = size;
        // A second scanner starts again at the line's beginning, so the padding is found whether
        // it stands before or after the size.
        LineScanner padding(line);
        long long values[4];
        const long long lo = std::numeric_limits<int>::min();
        const long long hi = std::numeric_limits<int>::max();
        // All four numbers and the commas between them must be there, or the padding stays as it
        // was. "padding=1,2,3,4" means top 1, right 2, bottom 3 and left 4, and is stored as {4,
        // 1, 2, 3}.
        if (padding.seek("padding=") && padding.integer(lo, hi, values[0]) && padding.expect(',') &&
            padding.integer(lo, hi, values[1]) && padding.expect(',') && padding.integer(lo, hi, values[2]) &&
            padding.expect(',') && padding.integer(lo, hi, values[3]))
        {
            // Written top, right, bottom, left.
            _padding[1] = static_cast<int>(values[0]);
            _padding[2] = static_cast<int>(values[1]);
            _padding[3] = static_cast<int>(values[2]);
            _padding[0] = static_cast<int>(values[3]);
        }
    }
    else if (startsWith(line, "common lineHeight"))
    {
        int height = 0;
        if (scan.seekInt("lineHeight=", height))
            _commonHeight = height;
    }
    else if (startsWith(line, "page id"))
    {
        int id = 0;
        // The page number must be readable but is not kept. With several page lines, the last
        // accepted one sets the name.
        if (!scan.seekInt("page id=", id) || !scan.seek("file=\""))
            return;
        const std::size_t nameStart = scan.position();
        const std::size_t nameEnd = line.find('"', nameStart);
        if (nameEnd == std::string::npos)
            return;
        const std::size_t length = nameEnd - nameStart;
        KILN_CHECK_RETURN(length <= kMaxPageNameLength, , logger,
                          "page file name in '{}' longer than {} characters", fntFile, kMaxPageNameLength);
        FileUtils* files = FileUtils::getInstance();
        const std::string name = line.substr(nameStart, length);
        // The page image is named relative to the font file, so it is resolved against that file's
        // folder.
        _atlasName = files != nullptr ? files->resolveRelativeTo(name, fntFile) : name;
    }
    else if (startsWith(line, "chars c"))
    {
        // The character count: nothing to read.
    }
    else if (startsWith(line, "char"))
    {
        long long id = 0;
        BMFontCharDef def;
        float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
        // The keys are sought in this order and the first failure ends the line before anything is
        // stored. "char id=65 x=2 y=3 width=10 height=12 xoffset=1 yoffset=4 xadvance=11" gives
        // character 65 with the rectangle (2, 3, 10, 12), offsets 1 and 4 and advance 11.
        if (!scan.seek("id=") || !scan.integer(0, std::numeric_limits<std::uint32_t>::max(), id) ||
            !scan.seekFloat("x=", x) || !scan.seekFloat("y=", y) || !scan.seekFloat("width=", width) ||
            !scan.seekFloat("height=", height) || !scan.seekShort("xoffset=", def.xOffset) ||
            !scan.seekShort("yoffset=", def.yOffset) || !scan.seekShort("xadvance=", def.xAdvance))
            return;
        def.charID = static_cast<std::uint32_t>(id);
        def.rect = Rect(x, y, width, height);
        // A repeated id replaces the earlier record, while the set keeps one entry for it.
        _fontDefDictionary[def.charID] = def;
        _characterSet.insert(def.charID);
    }
    else if (startsWith(line, "kerning first"))
    {
        int first = 0, second = 0, amount = 0;
        if (scan.seekInt("first=", first) && scan.seekInt("second=", second) &&
            scan.seekInt("amount=", amount))
            _kerning[kerningKey(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second))] =
                amount;
    }
}

bool BMFontConfiguration::parseBinaryFile(std::string_view data, const std::string& fntFile)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t size = data.size();
    std::size_t offset = 4; // "BMF" and the format version
    while (offset < size)
    {
        // Each block starts with one type byte and a four-byte length. The loop condition keeps
        // offset below size, so the subtraction cannot wrap.
        if (size - offset < 5)
        {
            logger.warning("bitmap font '{}' ends inside a block header", fntFile);
            break;
        }
        const unsigned char type = bytes[offset];
        const std::uint32_t blockSize = readU32(bytes + offset + 1);
        offset += 5;
        // Compared with the bytes that remain rather than by adding to offset, so a huge length
        // cannot overflow the test. Blocks read before this one are kept.
        if (blockSize > size - offset)
        {
            logger.warning("bitmap font '{}' has a block running past its end", fntFile);
            break;
        }
        const unsigned char* block = bytes + offset;
        switch (type)
        {
        case 1:
            if (blockSize >= 2)
                _fontSize = readU16(block);
            // The padding lies in bytes 7 to 10 as top, right, bottom, left. A block shorter than
            // 11 bytes can still give the font size above.
            if (blockSize >= 11)
            {
                _padding[1] = block[7];
                _padding[2] = block[8];
                _padding[3] = block[9];
                _padding[0] = block[10];
            }
            break;
        case 2:
            if (blockSize >= 2)
                _commonHeight = readU16(block);
            break;
        case 3:
            if (blockSize >= 1)
            {
                const auto* name = reinterpret_cast<const char*>(block);
                // The name ends at its first zero byte, or at the block's end if there is none.
                // Further names in the block are not read.
                const std::string page(name, std::find(name, name + blockSize, '\0'));
                FileUtils* files = FileUtils::getInstance();
                _atlasName = files != nullptr ? files->resolveRelativeTo(page, fntFile) : page;
            }
            break;
        case 4:
            // Records of 20 bytes. A remainder shorter than that is ignored: a block of 50 bytes
            // gives two characters and leaves 10 bytes. Bytes 18 and 19 of a record are not read.
            for (std::uint32_t at = 0; blockSize >= 20 && at + 20 <= blockSize; at += 20)
            {
                const unsigned char* record = block + at;
                BMFontCharDef def;
                def.charID = readU32(record);
                def.rect =
                    Rect(readU16(record + 4), readU16(record + 6), readU16(record + 8), readU16(record + 10));
                def.xOffset = readS16(record + 12);
                def.yOffset = readS16(record + 14);
                def.xAdvance = readS16(record + 16);
                _fontDefDictionary[def.charID] = def;
                _characterSet.insert(def.charID);
            }
            break;
        case 5:
            // Records of 10 bytes: first character, second character, signed amount. A repeated
            // pair takes the later amount.
            for (std::uint32_t at = 0; at + 10 <= blockSize; at += 10)
            {
                const unsigned char* record = block + at;
                _kerning[kerningKey(readU32(record), readU32(record + 4))] = readS16(record + 8);
            }
            break;
        default:
            break;
        }
        // Unknown types are skipped by their length too. An empty block still advances by its
        // header, so the loop ends.
        offset += blockSize;
    }
    _parsed = true;
    return true;
}

int BMFontConfiguration::getKerning(std::uint32_t first, std::uint32_t second) const
{
    // The pair is ordered: (65, 86) and (86, 65) have different keys and may have different
    // amounts.
    const auto found = _kerning.find(kerningKey(first, second));
    return found != _kerning.end() ? found->second : 0;
}

// ---- Font --------------------------------------------------------------------------------------------

FontFNT::FontFNT(BMFontConfiguration* configuration, const Rect& imageRect, bool imageRotated)
    : _configuration(configuration), _imageRotated(imageRotated)
{
    // Pixels become points here, once: at a scale factor of 2, a rectangle 200 pixels wide is
    // stored as 100.
    const float scale = contentScaleFactor();
    _imageRect = Rect(imageRect.origin.x / scale, imageRect.origin.y / scale, imageRect.size.width / scale,
                      imageRect.size.height / scale);
}

FontFNT* FontFNT::create(const std::string& fntFile, const Rect& imageRect, bool imageRotated)
{
    BMFontConfiguration* configuration = BMFontConfiguration::create(fntFile);
    if (configuration == nullptr)
        return nullptr;
    auto* font = new FontFNT(configuration, imageRect, imageRotated);
    font->autorelease();
    return font;
}

FontFNT* FontFNT::createWithSpriteFrame(const std::string& fntFile, const std::string& spriteFrameName)
{
    BMFontConfiguration* configuration = BMFontConfiguration::create(fntFile);
    if (configuration == nullptr)
        return nullptr;
    const SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    KILN_CHECK_RETURN(frame != nullptr, nullptr, logger, "sprite frame '{}' of '{}' not found",
                      spriteFrameName, fntFile);
    // The frame supplies its rectangle in pixels because the constructor does the division by the
    // scale factor.
    auto* font = new FontFNT(configuration, frame->getRectInPixels(), frame->isRotated());
    font->autorelease();
    return font;
}

void FontFNT::purgeConfigurations()
{
    // The next create for a file parses it anew, so fonts made before and after this call do not
    // share a configuration.
    configurations().clear();
}

std::size_t FontFNT::getCachedConfigurationCount()
{
    return configurations().size();
}

FontAtlas* FontFNT::createAtlas()
{
    const BMFontConfiguration& config = *_configuration;
    KILN_CHECK_RETURN(!config.getCharacterDefinitions().empty() && !config.getCharacterSet().empty() &&
                          config.getCommonHeight() != 0,
                      nullptr, logger, "bitmap font without characters or line height");
    // Held by a smart pointer so that the early return for a missing page image also frees the
    // atlas and its letters.
    auto atlas = RefPtr<FontAtlas>::adopt(new FontAtlas(this));
    atlas->setLineHeight(static_cast<float>(config.getCommonHeight()));
    const float scale = contentScaleFactor();
    for (const auto& [id, def] : config.getCharacterDefinitions())
    {
        // Characters beyond the 16-bit range get no letter, though the configuration keeps their
        // records.
        if (id >= 0x10000)
            continue;
        // The glyph's rectangle is turned into points like the image rectangle it is added to; the
        // offsets and the advance below are passed on as the file gives them.
        const Rect r(def.rect.origin.x / scale, def.rect.origin.y / scale, def.rect.size.width / scale,
                     def.rect.size.height / scale);
        LetterDefinition letter;
        letter.offsetX = def.xOffset;
        letter.offsetY = def.yOffset;
        if (_imageRotated)
        {
            // In an image turned by 90 degrees the glyph's y runs along the texture's x,
            // backwards. With the image at (100, 50), height 32, and a glyph at (10, 4) of height
            // 12, U is 100 + 32 - 4 - 12 = 116 and V is 50 + 10 = 60.
            letter.U = _imageRect.origin.x + _imageRect.size.height - r.origin.y - r.size.height;
            letter.V = _imageRect.origin.y + r.origin.x;
        }
        else
        {
            letter.U = _imageRect.origin.x + r.origin.x;
            letter.V = _imageRect.origin.y + r.origin.y;
        }
        letter.width = r.size.width;
        letter.height = r.size.height;
        // Matches the slot given to addTexture below: all letters come from one page.
        letter.textureID = 0;
        letter.valid = true;
        letter.xAdvance = def.xAdvance;
        letter.rotated = _imageRotated;
        atlas->addLetterDefinition(static_cast<char32_t>(id), letter);
    }
    Texture2D* texture = loadFontTexture(config.getAtlasName());
    KILN_CHECK_RETURN(texture != nullptr, nullptr, logger, "page image '{}' cannot be loaded",
                      config.getAtlasName());
    atlas->addTexture(texture, 0);
    return atlas.release();
}

std::vector<int> FontFNT::getKerningsForText(const std::u32string& text) const
{
    if (text.empty())
        return {};
    // Entry i is the adjustment before character i, as TrueType fonts give it.
    std::vector<int> kernings(text.size(), 0);
    // For a pair "AV" with amount -2 the result is {0, -2}; the first entry stays 0 because
    // nothing precedes it.
    for (std::size_t i = 1; i < text.size(); ++i)
        kernings[i] = _configuration->getKerning(static_cast<std::uint32_t>(text[i - 1]),
                                                 static_cast<std::uint32_t>(text[i]));
    return kernings;
}

} // namespace kiln
