// The label's model: font sources through the atlas cache, the atlas purge and reset events, property
// setters and dirty flags, effects, overflow with the shrink machinery, and the layout it feeds to
// LabelLayout. The label holds one reference of its atlas and gives it back to the cache; the two
// listeners of the atlas events are removed when it goes. Main thread only.
#include "engine/2d/Label.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/2d/DrawNode.h"
#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/FontFNT.h"
#include "engine/2d/LabelLetter.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/TextScale.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"

namespace kiln
{

namespace
{

// Assigns the value; true when it differed (the label's layout is then to be redone).
template <typename T> bool assignChanged(T& member, const T& value)
{
    // A NaN never equals itself, so assigning one counts as a change even when the member already
    // holds it.
    if (member == value)
        return false;
    member = value;
    return true;
}
bool nearlyZero(float value)
{
    return std::fabs(value) <= FLT_EPSILON;
}

Color4F toFloat(const Color4B& c)
{
    return Color4F(static_cast<float>(c.r) / 255.f, static_cast<float>(c.g) / 255.f,
                   static_cast<float>(c.b) / 255.f, static_cast<float>(c.a) / 255.f);
}

unsigned char toByte(float unit)
{
    // The self-comparison turns NaN into 0, and the clamp comes before the cast, because casting a
    // float outside the range of the byte is undefined. The fraction is cut off: 0.5 gives 127.5
    // and so 127.
    return static_cast<unsigned char>(std::clamp(unit == unit ? unit * 255.f : 0.f, 0.f, 255.f));
}
} // namespace

// ---- Creation ----------------------------------------------------------------------------------------

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    reset();
    // reset() puts the alignment back to LEFT and TOP, so the arguments are stored after it; the
    // other way round they would be lost.
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    if (EventDispatcher* dispatcher = getEventDispatcher())
    {
        // Both callbacks hold a bare this, so the listeners must not outlive the label; the
        // members keep them at hand for the destructor to remove.
        _purgeTextureListener = RefPtr<EventListenerCustom>(
            EventListenerCustom::create(FontAtlas::CMD_PURGE_FONTATLAS,
                                        [this](EventCustom* event) { onAtlasPurged(event->getUserData()); }));
        _resetTextureListener = RefPtr<EventListenerCustom>(
            EventListenerCustom::create(FontAtlas::CMD_RESET_FONTATLAS,
                                        [this](EventCustom* event) { onAtlasReset(event->getUserData()); }));
        dispatcher->addEventListenerWithFixedPriority(_purgeTextureListener, 1);
        dispatcher->addEventListenerWithFixedPriority(_resetTextureListener, 2);
    }
}

Label::~Label()
{
    // Given back explicitly, because the smart pointer's own destructor would drop the reference
    // without telling FontAtlasCache.
    releaseAtlas();
    if (EventDispatcher* dispatcher = getEventDispatcher())
    {
        if (_purgeTextureListener)
            dispatcher->removeEventListener(_purgeTextureListener);
        if (_resetTextureListener)
            dispatcher->removeEventListener(_resetTextureListener);
    }
}

Label* Label::create()
{
    auto* label = new Label();
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment)
{
    // With a new label these setters only store values and raise the dirty flags. The bitmap is
    // made once, with all of them in place, when updateContent first runs.
    auto* label = new Label(hAlignment, vAlignment);
    label->setSystemFontName(font);
    label->setSystemFontSize(fontSize);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    auto* label = new Label(hAlignment, vAlignment);
    if (!label->initWithTTF(text, fontFilePath, fontSize, dimensions, hAlignment, vAlignment))
    {
        // The label is not in the autorelease pool yet, so this drops its only reference and
        // destroys it.
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

// The alignments are unnamed because createWithTTF has already given them to the constructor. The
// font is set before the dimensions and the text, since a font that fails to load resets the whole
// label.
bool Label::initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                        const Size& dimensions, TextHAlignment, TextVAlignment)
{
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr || !files->isFileExist(fontFilePath))
        return false;
    if (!setTTFConfig(TTFConfig(fontFilePath, fontSize)))
        return false;
    setDimensions(dimensions.width, dimensions.height);
    setString(text);
    return true;
}

// Brings the label back to an empty system-font label. The constructor uses it for the first
// values, and the font setters call it when no atlas can be had, so after a failed setter the
// text, the effects, the dimensions and the overflow mode are gone as well as the font.
void Label::reset()
{
    _textSprite = nullptr;
    _shadowNode = nullptr;
    releaseAtlas();
    removeAllChildrenWithCleanup(true);
    _reusedLetter = nullptr;
    _blendFunc = BLEND_PREMULTIPLIED;
    _blendFuncDirty = false;
    _isOpacityModifyRGB = false;
    _insideBounds = true;
    _quads.clear();
    _underlines.clear();
    _systemFontBitmap.clear();
    _layout = LabelLayout();
    _currentLabelType = LabelType::STRING_TEXTURE;
    _currLabelEffect = LabelEffect::NORMAL;
    _contentDirty = false;
    _numberOfLines = 0;
    _lengthOfString = 0;
    _utf8Text.clear();
    _utf32Text.clear();
    _layoutText.clear();
    _fontConfig = TTFConfig();
    _outlineSize = 0.f;
    _bmFontPath.clear();
    _bmSubTextureKey.clear();
    _bmRect = Rect();
    _bmRotated = false;
    _systemFontDirty = false;
    _systemFont = "Helvetica";
    _systemFontSize = 12.f;
    _lineHeight = 0.f;
    _lineSpacing = 0.f;
    _additionalKerning = 0.f;
    _lineBreakWithoutSpaces = false;
    _maxLineWidth = 0.f;
    _labelDimensions = Size();
    _labelWidth = 0.f;
    _labelHeight = 0.f;
    _hAlignment = TextHAlignment::LEFT;
    _vAlignment = TextVAlignment::TOP;
    _effectColorF = Color4F::BLACK;
    _textColor = Color4B::WHITE;
    _textColorF = Color4F::WHITE;
    setColor(Color3B::WHITE);
    _useDistanceField = false;
    _useA8Shader = false;
    _shadowEnabled = false;
    _enableWrap = true;
    _bmFontSize = -1.f;
    _bmfontScale = 1.f;
    _overflow = Overflow::NONE;
    _originalFontSize = 0.f;
    _boldEnabled = false;
    _underlineEnabled = false;
    _strikethroughEnabled = false;
    setRotationSkewX(0.f);
    setContentSize(Size());
}

// Can be called again without harm, as the second call finds no atlas. release() empties the
// pointer without dropping the count, which leaves that to the cache; clearing the pointer in the
// ordinary way as well would count the same reference down twice.
void Label::releaseAtlas()
{
    clearDrawing();
    _drawingDirty = false;
    if (_fontAtlas)
        FontAtlasCache::releaseAtlas(_fontAtlas.release());
}

// ---- Font sources ------------------------------------------------------------------------------------

void Label::setFontAtlas(FontAtlas* atlas, bool distanceFieldEnabled, bool useA8Shader)
{
    if (atlas != nullptr)
    {
        // An atlas overrules a system font that was set but not yet laid out: if the flag stayed
        // up, the next updateContent would release the atlas again. With the atlas already held,
        // nothing else changes, not even _contentDirty, so callers that alter only a size must
        // mark the layout themselves.
        _systemFontDirty = false;
        if (atlas == _fontAtlas.get())
            return;
        // This is the reference that adopt() takes over below. A null atlas skips it and just
        // gives up the one held.
        atlas->retain();
    }
    else if (!_fontAtlas)
        return;
    releaseAtlas();
    _fontAtlas = RefPtr<FontAtlas>::adopt(atlas);
    if (_fontAtlas)
    {
        // The atlas's line height replaces one set with setLineHeight, so a custom height has to
        // be set after the font.
        _lineHeight = _fontAtlas->getLineHeight();
        _contentDirty = true;
        _systemFontDirty = false;
    }
    _useDistanceField = distanceFieldEnabled;
    _useA8Shader = useA8Shader;
    // The font setters store the new _currentLabelType before they call this, so the test sees the
    // new type. For TrueType, setTTFConfigInternal picks the effect itself afterwards.
    if (_currentLabelType != LabelType::TTF)
        _currLabelEffect = LabelEffect::NORMAL;
}

bool Label::setTTFConfig(const TTFConfig& config)
{
    // The size asked for, as opposed to the size in use. SHRINK changes the size through
    // setTTFConfigInternal, which leaves this value alone: a label asked for at 24 and shrunk to
    // 18 has 24 here and 18 in _fontConfig, so restoreFontSize can go back to 24.
    _originalFontSize = config.fontSize;
    return setTTFConfigInternal(config);
}

bool Label::setTTFConfigInternal(const TTFConfig& config)
{
    FontAtlas* atlas = FontAtlasCache::getAtlasForTTF(config);
    if (atlas == nullptr)
    {
        reset();
        return false;
    }
    _currentLabelType = LabelType::TTF;
    setFontAtlas(atlas, config.distanceFieldEnabled, true);
    _fontConfig = config;
    // An outline rules out the distance field, whatever the config says. Outlined glyphs carry two
    // bytes per pixel, outline and fill, so the label does not use the shader flag passed to
    // setFontAtlas above either.
    if (_fontConfig.outlineSize >= 1)
    {
        _fontConfig.distanceFieldEnabled = false;
        _useDistanceField = false;
        _useA8Shader = false;
        _currLabelEffect = LabelEffect::OUTLINE;
    }
    else
        _currLabelEffect = LabelEffect::NORMAL;
    // A config only switches styles on. One without italics, bold, underline or strikethrough
    // leaves what an earlier config or an enable call has set; disableEffect is the way to end
    // them.
    if (config.italics)
        setRotationSkewX(12.f);
    if (config.bold && !_boldEnabled)
        enableBold();
    if (config.underline)
        enableUnderline();
    if (config.strikethrough && !_strikethroughEnabled)
    {
        enableUnderline();
        _strikethroughEnabled = true;
        _contentDirty = true;
    }
    return true;
}

bool Label::setBMFontFilePathInternal(const std::string& path, const Rect& imageRect, bool imageRotated,
                                      const std::string& subTextureKey, float fontSize)
{
    FontAtlas* atlas = subTextureKey.empty() ? FontAtlasCache::getAtlasForFNT(path, imageRect, imageRotated)
                                             : FontAtlasCache::getAtlasForFNT(path, subTextureKey);
    if (atlas == nullptr)
    {
        reset();
        return false;
    }
    // Size 0 asks for the font's native size, which is in pixels and is divided by the content
    // scale: native 32 at scale 2 gives 16. A negative size leaves _bmFontSize as it was.
    if (nearlyZero(fontSize))
    {
        if (const auto* font = dynamic_cast<const FontFNT*>(atlas->getFont()))
            _bmFontSize = static_cast<float>(font->getNativeFontSize()) / contentScaleFactor();
    }
    else if (fontSize > 0.f)
        _bmFontSize = fontSize;
    // Remembered so that setBMFontSize, scaleFontSize and restoreFontSize can ask for the same
    // atlas again with another size.
    _bmFontPath = path;
    _bmSubTextureKey = subTextureKey;
    _bmRect = imageRect;
    _bmRotated = imageRotated;
    _currentLabelType = LabelType::BMFONT;
    setFontAtlas(atlas, false, false);
    return true;
}

bool Label::setBMFontFilePath(const std::string& path, float fontSize)
{
    return setBMFontFilePathInternal(path, Rect(), false, {}, fontSize);
}

bool Label::setBMFontFilePath(const std::string& path, const Rect& imageRect, bool imageRotated,
                              float fontSize)
{
    return setBMFontFilePathInternal(path, imageRect, imageRotated, {}, fontSize);
}

bool Label::setBMFontFilePath(const std::string& path, const std::string& subTextureKey, float fontSize)
{
    return setBMFontFilePathInternal(path, Rect(), false, subTextureKey, fontSize);
}

bool Label::setBMFontFilePath(const std::string& path, const Vec2& imageOffset, float fontSize)
{
    return setBMFontFilePath(path, Rect(imageOffset.x, imageOffset.y, 0.f, 0.f), false, fontSize);
}

void Label::setBMFontSize(float fontSize)
{
    if (_currentLabelType == LabelType::BMFONT)
    {
        setBMFontFilePathInternal(_bmFontPath, _bmRect, _bmRotated, _bmSubTextureKey, fontSize);
        // The path can lead to the atlas the label already holds, and setFontAtlas then returns
        // without marking the layout, although the scale has changed.
        _contentDirty = true;
    }
    _originalFontSize = fontSize;
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap)
{
    FontAtlas* atlas = FontAtlasCache::getAtlasForCharMap(charMapFile, itemWidth, itemHeight, startCharMap);
    if (atlas == nullptr)
    {
        reset();
        return false;
    }
    _currentLabelType = LabelType::CHARMAP;
    setFontAtlas(atlas, false, false);
    return true;
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
{
    FontAtlas* atlas = FontAtlasCache::getAtlasForCharMap(texture, itemWidth, itemHeight, startCharMap);
    if (atlas == nullptr)
    {
        reset();
        return false;
    }
    _currentLabelType = LabelType::CHARMAP;
    setFontAtlas(atlas, false, false);
    return true;
}

bool Label::setCharMap(const std::string& plistFile)
{
    FontAtlas* atlas = FontAtlasCache::getAtlasForCharMap(plistFile);
    if (atlas == nullptr)
    {
        reset();
        return false;
    }
    _currentLabelType = LabelType::CHARMAP;
    setFontAtlas(atlas, false, false);
    return true;
}

void Label::setSystemFontName(const std::string& font)
{
    if (font == _systemFont)
        return;
    _systemFont = font;
    _currentLabelType = LabelType::STRING_TEXTURE;
    // An atlas still held stays until updateContent sees this flag and releases it, so the switch
    // to the system font takes effect with the next layout.
    _systemFontDirty = true;
}

void Label::setSystemFontSize(float fontSize)
{
    if (fontSize == _systemFontSize)
        return;
    _systemFontSize = fontSize;
    _originalFontSize = fontSize;
    _currentLabelType = LabelType::STRING_TEXTURE;
    _systemFontDirty = true;
}

// ---- Text and geometry -------------------------------------------------------------------------------

void Label::setString(const std::string& text)
{
    if (text == _utf8Text)
        return;
    _utf8Text = text;
    _contentDirty = true;
    std::u32string utf32;
    // Converted into a local first, so a text that fails to convert leaves _utf32Text whole
    // instead of half written.
    if (StringUtils::UTF8ToUTF32(_utf8Text, utf32))
        _utf32Text = std::move(utf32);
}

int Label::getStringLength()
{
    _lengthOfString =
        static_cast<int>(std::min<std::size_t>(_utf32Text.size(), std::numeric_limits<int>::max()));
    return _lengthOfString;
}

// Maps a position in the shaped text to the character of _utf32Text it came from. An empty table
// means the two match one to one. With sources {0, 0, 2}, position 1 gives 0, and position 3, just
// past the end, gives the length of the text, which getLineTexts can use as the end of a line.
std::size_t Label::sourceOf(std::size_t layoutIndex) const
{
    if (_layoutSources.empty())
        return layoutIndex;
    return layoutIndex < _layoutSources.size() ? _layoutSources[layoutIndex] : _utf32Text.size();
}

void Label::setLayoutBreaks()
{
    // Only texts with rules are kept, so a label of other scripts holds no second copy of its text.
    if (_textBreaks.empty() || _breaksText != _utf32Text)
    {
        // Worked out on the characters, not the glyphs, and reused while the text stays the same,
        // so a change of size or width does not search the text again. A text without rules leaves
        // _textBreaks empty and is searched on each layout.
        _textBreaks = findLineBreaks(_utf32Text);
        _breaksText = _textBreaks.empty() ? std::u32string() : _utf32Text;
    }
    std::vector<LineBreak>& breaks = _layout.breaks;
    breaks.clear();
    if (_textBreaks.empty())
        return;
    // A glyph that starts a character takes that character's rule; the others of a cluster stay with it.
    breaks.assign(_layoutText.size(), LineBreak::Default);
    // Glyph 0 has no glyph before it and keeps Default. With sources {0, 0, 2}, glyph 1 shares its
    // source with glyph 0 and keeps Default too, while glyph 2 takes the rule of character 2. A
    // glyph whose source lies before its neighbour's, as reordering can cause, also keeps Default.
    for (std::size_t i = 1; i < breaks.size(); ++i)
    {
        const std::size_t source = sourceOf(i);
        if (source > sourceOf(i - 1) && source < _textBreaks.size())
            breaks[i] = _textBreaks[source];
    }
}

std::vector<std::string> Label::getLineTexts()
{
    if (_contentDirty)
        updateContent();
    std::vector<std::string> lines;
    if (_utf32Text.empty())
        return lines;
    // Where each line starts in the text: after each line feed for the system font, else as laid out.
    std::vector<std::size_t> starts{0};
    if (_currentLabelType == LabelType::STRING_TEXTURE)
    {
        // A line feed at the very end starts no line: "a\nb\n" gives the starts 0 and 2, hence "a"
        // and "b". getStringNumLines counts the same way.
        for (std::size_t i = 0; i + 1 < _utf32Text.size(); ++i)
            if (_utf32Text[i] == U'\n')
                starts.push_back(i + 1);
    }
    else
    {
        for (std::size_t line = 1; line < _layout.lineStarts.size(); ++line)
        {
            const std::size_t start = _layout.lineStarts[line];
            starts.push_back(std::min(sourceOf(start), _utf32Text.size()));
        }
    }
    // The end of the text closes the last line, so that each line runs from its own start to the
    // next entry.
    starts.push_back(_utf32Text.size());
    for (std::size_t line = 0; line + 1 < starts.size(); ++line)
    {
        const std::size_t begin = std::min(starts[line], _utf32Text.size());
        // Never before begin, because end - begin is unsigned and would wrap to a huge length; a
        // start that goes backwards gives an empty line instead.
        const std::size_t end = std::max(begin, std::min(starts[line + 1], _utf32Text.size()));
        std::u32string piece = _utf32Text.substr(begin, end - begin);
        // A line's range includes the line feed that ended it, which is not part of the returned
        // text. Spaces stay.
        piece.erase(std::remove(piece.begin(), piece.end(), U'\n'), piece.end());
        std::string utf8;
        (void)StringUtils::UTF32ToUTF8(piece, utf8); // the text came from UTF-8
        lines.push_back(std::move(utf8));
    }
    return lines;
}

int Label::getStringNumLines()
{
    if (_contentDirty)
        updateContent();
    if (_currentLabelType == LabelType::STRING_TEXTURE)
    {
        // The empty text is handled apart because end() - 1 below needs at least one character.
        // Leaving out the last character means a closing line feed adds no line: "a\nb\n" counts
        // 2.
        if (_utf32Text.empty())
            _numberOfLines = 0;
        else
            _numberOfLines =
                1 + static_cast<int>(std::count(_utf32Text.begin(), _utf32Text.end() - 1, U'\n'));
    }
    return _numberOfLines;
}

void Label::setDimensions(float width, float height)
{
    // In this mode the height follows from the text, so a height passed in is ignored.
    if (_overflow == Overflow::RESIZE_HEIGHT)
        height = 0.f;
    if (width == _labelWidth && height == _labelHeight)
        return;
    _labelWidth = width;
    _labelHeight = height;
    _labelDimensions = Size(width, height);
    // The wrapping width follows the label's width, so a different setMaxLineWidth has to come
    // after this call.
    _maxLineWidth = width;
    _contentDirty = true;
    // A shrunk label starts again from the size asked for, otherwise a larger box could never make
    // the text grow back. The next layout shrinks it again as far as the new box needs.
    if (_overflow == Overflow::SHRINK && _originalFontSize > 0.f)
        restoreFontSize();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (hAlignment == _hAlignment && vAlignment == _vAlignment)
        return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    _contentDirty = true;
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    if (assignChanged(_lineBreakWithoutSpaces, breakWithoutSpace))
        _contentDirty = true;
}

void Label::setLineHeight(float height)
{
    if (assignChanged(_lineHeight, height))
        _contentDirty = true;
}

void Label::setLineSpacing(float spacing)
{
    if (assignChanged(_lineSpacing, spacing))
        _contentDirty = true;
}

void Label::setAdditionalKerning(float space)
{
    if (assignChanged(_additionalKerning, space))
        _contentDirty = true;
}

void Label::setMaxLineWidth(float maxLineWidth)
{
    if (assignChanged(_maxLineWidth, maxLineWidth))
        _contentDirty = true;
}

void Label::enableWrap(bool enable)
{
    if (assignChanged(_enableWrap, enable))
        _contentDirty = true;
}

void Label::setOverflow(Overflow overflow)
{
    // A character map has glyphs of one fixed size and scaleFontSize does nothing for it, so
    // SHRINK is refused.
    if (overflow == _overflow || (_currentLabelType == LabelType::CHARMAP && overflow == Overflow::SHRINK))
        return;
    if (overflow == Overflow::RESIZE_HEIGHT)
    {
        setDimensions(_labelDimensions.width, 0.f);
        // The height can only follow the text if lines may wrap, so entering this mode turns
        // wrapping on.
        if (!_enableWrap && _overflow != Overflow::RESIZE_HEIGHT)
        {
            _enableWrap = true;
            if (_originalFontSize - getRenderingFontSize() >= 1.f)
                scaleFontSize(_originalFontSize);
            _contentDirty = true;
        }
    }
    // Stored before scaleFontSize, which lays the label out at once and must do so under the new
    // mode. A label shrunk from 24 to 18 differs by 6 and goes back to 24 here; if the new mode is
    // SHRINK, that layout reduces it again as needed.
    _overflow = overflow;
    if (_originalFontSize - getRenderingFontSize() >= 1.f)
        scaleFontSize(_originalFontSize);
    _contentDirty = true;
}

// The size in use now, which can be below _originalFontSize after shrinking. A character map has
// no font size, so its scaled line height is used.
float Label::getRenderingFontSize() const
{
    switch (_currentLabelType)
    {
    case LabelType::TTF:
        return _fontConfig.fontSize;
    case LabelType::STRING_TEXTURE:
        return _systemFontSize;
    case LabelType::BMFONT:
        return _bmFontSize;
    case LabelType::CHARMAP:
        return _lineHeight * _bmfontScale;
    }
    return 0.f;
}

void Label::setTextColor(const Color4B& color)
{
    // A system font's bitmap and the underlines are drawn in the text colour: both are made anew.
    if ((_currentLabelType == LabelType::STRING_TEXTURE || _underlineNode != nullptr) &&
        !(color == _textColor))
        _contentDirty = true;
    _textColor = color;
    _textColorF = toFloat(color);
}

// ---- Effects -----------------------------------------------------------------------------------------

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius)
{
    _shadowEnabled = true;
    _shadowBlurRadius = blurRadius;
    _shadowOffset = offset;
    _shadowColor3B = Color3B(color.r, color.g, color.b);
    _shadowOpacity = color.a;
    const Color4F colorF = toFloat(color);
    // Only a system-font label whose sprite is up to date gets its shadow here. The colour is part
    // of the shadow sprite, so a new colour needs a new sprite, while a new offset just moves the
    // old one. The test needs the previous colour, which is why _shadowColor4F is not overwritten
    // before it.
    if (!_systemFontDirty && !_contentDirty && _textSprite)
    {
        if (!_shadowNode || !(colorF == _shadowColor4F))
        {
            _shadowColor4F = colorF;
            createShadowSpriteForSystemFont(getFontDefinition());
        }
        else
            _shadowNode->setPosition(offset.width, offset.height);
    }
    _shadowColor4F = colorF;
}

void Label::enableOutline(const Color4B& color, int outlineSize)
{
    // A size of 0 is accepted only while an outline is on. For a TrueType label it then changes
    // the colour and keeps the glyphs.
    if (!(outlineSize > 0 || _currLabelEffect == LabelEffect::OUTLINE))
        return;
    if (_currentLabelType == LabelType::TTF)
    {
        _effectColorF = toFloat(color);
        // The outline's width is rendered into the atlas's glyphs, so a new width needs another
        // atlas, whereas the colour alone does not.
        if (outlineSize > 0 && outlineSize != _fontConfig.outlineSize)
        {
            TTFConfig config = _fontConfig;
            config.outlineSize = outlineSize;
            setTTFConfig(config);
        }
    }
    else if (!(toFloat(color) == _effectColorF) || static_cast<float>(outlineSize) != _outlineSize)
    {
        // Here the outline goes into the system font's bitmap through getFontDefinition, so the
        // content is made anew for a colour change as well as for a width change.
        _effectColorF = toFloat(color);
        _currLabelEffect = LabelEffect::OUTLINE;
        _contentDirty = true;
    }
    _outlineSize = static_cast<float>(outlineSize);
}

void Label::enableGlow(const Color4B& color)
{
    if (_currentLabelType != LabelType::TTF)
        return;
    if (!_fontConfig.distanceFieldEnabled)
    {
        TTFConfig config = _fontConfig;
        // Glow needs a distance field, and setTTFConfigInternal would drop the distance field
        // again for an outline of 1 or more.
        config.outlineSize = 0;
        config.distanceFieldEnabled = true;
        setTTFConfig(config);
        _contentDirty = true;
    }
    // Set after setTTFConfig, which puts the effect back to NORMAL.
    _currLabelEffect = LabelEffect::GLOW;
    _effectColorF = toFloat(color);
}

void Label::enableItalics()
{
    setRotationSkewX(12.f);
}

void Label::enableBold()
{
    // The extra kerning below must be added once only, while a shrinking label goes through
    // setTTFConfigInternal again and again with the same bold config.
    if (_boldEnabled)
        return;
    // Bold loads no heavier face: it is a shadow 0.9 to the right, with letters set 1 further
    // apart to make room. The label has one shadow, so this replaces the settings of an earlier
    // enableShadow.
    enableShadow(Color4B::WHITE, Size(0.9f, 0.f), 0);
    if (_currentLabelType != LabelType::STRING_TEXTURE)
    {
        _additionalKerning += 1.f;
        _contentDirty = true;
    }
    _boldEnabled = true;
}

void Label::enableUnderline()
{
    // Also goes on when the flag is set but the node is gone, so that the node is added again.
    if (_underlineEnabled && _underlineNode != nullptr)
        return;
    _underlineEnabled = true;
    (void)addUnderlineNode(); // without one, the next layout tries again
    _contentDirty = true;
}

void Label::enableStrikethrough()
{
    if (_strikethroughEnabled)
        return;
    // Strikethrough is the underline drawn at another height, with the same node and the same
    // lines, so a label shows one or the other and not both.
    enableUnderline();
    _strikethroughEnabled = true;
    // The lines move up to the middle even when the underline was on before.
    _contentDirty = true;
}

void Label::disableEffect(LabelEffect effect)
{
    switch (effect)
    {
    case LabelEffect::NORMAL:
        break;
    case LabelEffect::OUTLINE:
        if (_currLabelEffect == LabelEffect::OUTLINE)
        {
            if (_currentLabelType == LabelType::TTF)
            {
                // Going back to plain glyphs means another atlas, one rendered without the
                // outline.
                TTFConfig config = _fontConfig;
                config.outlineSize = 0;
                setTTFConfig(config);
            }
            _currLabelEffect = LabelEffect::NORMAL;
            _contentDirty = true;
        }
        break;
    case LabelEffect::SHADOW:
        _shadowEnabled = false;
        _shadowNode = nullptr;
        break;
    case LabelEffect::GLOW:
        // The distance-field atlas stays in use; only the effect ends, so there is nothing to lay
        // out again.
        if (_currLabelEffect == LabelEffect::GLOW)
            _currLabelEffect = LabelEffect::NORMAL;
        break;
    case LabelEffect::ITALICS:
        setRotationSkewX(0.f);
        break;
    case LabelEffect::BOLD:
        if (_boldEnabled)
        {
            _boldEnabled = false;
            _additionalKerning -= 1.f;
            // Bold is drawn with the shadow, so the shadow goes with it.
            disableEffect(LabelEffect::SHADOW);
        }
        break;
    case LabelEffect::UNDERLINE:
        if (_underlineEnabled)
        {
            _underlineEnabled = false;
            _underlines.clear();
            if (_underlineNode != nullptr)
                removeChild(_underlineNode, true);
        }
        break;
    case LabelEffect::STRIKETHROUGH:
        // Cleared before the underline goes, since the two share their lines; a later
        // enableUnderline then draws at the bottom again.
        _strikethroughEnabled = false;
        disableEffect(LabelEffect::UNDERLINE);
        break;
    case LabelEffect::ALL:
        // The list does not contain ALL, so the recursion ends: its deepest steps are BOLD ending
        // SHADOW and STRIKETHROUGH ending UNDERLINE.
        for (LabelEffect each :
             {LabelEffect::SHADOW, LabelEffect::GLOW, LabelEffect::OUTLINE, LabelEffect::ITALICS,
              LabelEffect::BOLD, LabelEffect::UNDERLINE, LabelEffect::STRIKETHROUGH})
            disableEffect(each);
        break;
    }
}

// ---- Layout ------------------------------------------------------------------------------------------

void Label::updateBMFontScale()
{
    // Stays 1 for other label types and for fonts without a native size, which also avoids
    // dividing by zero. For size 24, content scale 2 and native size 32 the scale is 24 * 2 / 32 =
    // 1.5.
    _bmfontScale = 1.f;
    if (_currentLabelType != LabelType::BMFONT || !_fontAtlas)
        return;
    if (const auto* font = dynamic_cast<const FontFNT*>(_fontAtlas->getFont());
        font != nullptr && font->getNativeFontSize() > 0)
        _bmfontScale = _bmFontSize * contentScaleFactor() / static_cast<float>(font->getNativeFontSize());
}

// Copies the label's settings into _layout, runs it and turns the result into quads. Returns false
// when the quads were not built at this size; updateContent then leaves _contentDirty as it
// stands, which is either the outcome of a nested pass at a smaller size or still set, so that the
// layout is tried again.
bool Label::alignText()
{
    if (!_fontAtlas || _utf32Text.empty())
    {
        setContentSize(Size());
        _quads.clear();
        _lengthOfString = 0;
        _numberOfLines = 0;
        return true;
    }
    // The atlas must know the letters before layOut measures them.
    _fontAtlas->prepareLetters(_layoutText);
    updateBMFontScale();
    _layout.text = _layoutText;
    _layout.atlas = _fontAtlas;
    _layout.lineHeight = _lineHeight;
    _layout.lineSpacing = _lineSpacing;
    _layout.additionalKerning = _additionalKerning;
    _layout.lineBreakWithoutSpaces = _lineBreakWithoutSpaces;
    _layout.maxLineWidth = _maxLineWidth;
    _layout.enableWrap = _enableWrap;
    _layout.labelWidth = _labelWidth;
    _layout.labelHeight = _labelHeight;
    _layout.hAlignment = _hAlignment;
    _layout.vAlignment = _vAlignment;
    _layout.overflow = _overflow;
    _layout.bmfontScale = _bmfontScale;
    _layout.csf = contentScaleFactor();
    _layout.layOut();
    getStringLength();
    _numberOfLines = _layout.numberOfLines;
    setContentSize(_layout.contentSize);

    // Height is tested first. scaleFontSize comes back here through updateContent with the smaller
    // font, and the nested pass refills _layout, so when it returns, buildQuads below works on the
    // smaller text.
    if (_overflow == Overflow::SHRINK && getRenderingFontSize() > 0.f && _layout.isVerticalClamp())
    {
        if (const std::optional<float> size =
                _layout.shrinkToContentSize(getRenderingFontSize(), LabelLayout::ClampTest::Vertical))
            scaleFontSize(*size); // lays the label out again at the smaller size
    }
    // Text that is too wide shows up only while the quads are built, so the second shrink test,
    // for the width, comes here.
    if (!_layout.buildQuads(_quads))
    {
        if (_overflow == Overflow::SHRINK)
        {
            if (const std::optional<float> size =
                    _layout.shrinkToContentSize(getRenderingFontSize(), LabelLayout::ClampTest::Horizontal))
                scaleFontSize(*size);
        }
        return false;
    }
    return true;
}

// Brings layout, underlines and drawing up to date with the setters. With an atlas the text is
// shaped and laid out glyph by glyph; without one the platform draws it as a single bitmap. Under
// SHRINK it calls itself through alignText and scaleFontSize.
void Label::updateContent()
{
    if (_systemFontDirty)
    {
        if (_fontAtlas)
            releaseAtlas();
        _systemFontDirty = false;
    }
    _systemFontBitmap.clear();
    bool finished = true;
    if (_fontAtlas)
    {
        std::u32string utf32;
        if (StringUtils::UTF8ToUTF32(_utf8Text, utf32))
            _utf32Text = std::move(utf32);
        // The order matters: shaping fills _layoutSources, which setLayoutBreaks needs to carry
        // rules from characters to glyphs, and both breaks and kernings are made for _layoutText,
        // the text that alignText then lays out.
        _layoutText = _fontAtlas->shapeText(_utf32Text, &_layoutSources);
        setLayoutBreaks();
        _layout.kernings = _fontAtlas->getFont()->getKerningsForText(_layoutText);
        finished = alignText();
        // Taken from the finished lines, hence after alignText, and including a pass that shrank
        // the font.
        _underlines =
            _underlineEnabled ? _layout.underlines(_strikethroughEnabled) : std::vector<LabelLayout::Line>();
    }
    else
    {
        int width = 0, height = 0;
        bool premultiplied = false;
        _systemFontBitmap = Device::getTextureDataForText(
            _utf8Text, getFontDefinition(), getSystemFontAlignment(), width, height, premultiplied);
        _systemFontPixelWidth = width;
        _systemFontPixelHeight = height;
        _systemFontPremultiplied = premultiplied;
        const float scale = contentScaleFactor();
        // The bitmap is measured in pixels and the label in points: 200 pixels at content scale 2
        // make a width of 100. No bitmap gives an empty label.
        const Size size = _systemFontBitmap.isNull()
                              ? Size()
                              : Size(static_cast<float>(width) / scale, static_cast<float>(height) / scale);
        setContentSize(size);
        _underlines.clear();
        if (_underlineEnabled && !_systemFontBitmap.isNull())
        {
            // One line spans the whole bitmap, however many lines of text it holds. For a height
            // of 30, y is 0 for an underline and 15 for a strikethrough.
            const float y = _strikethroughEnabled ? size.height / 2.f : 0.f;
            _underlines.push_back(LabelLayout::Line{Vec2(0.f, y), Vec2(size.width, y), size.height / 6.f});
        }
    }
    // Drawing can wait only while no letter sprites have been handed out; existing letters have to
    // follow the new layout now.
    if (_fontAtlas && _letters.empty())
        deferDrawing();
    else
        updateDrawing();
    if (finished)
        _contentDirty = false;
}

// Changes the size and lays the label out at once, unlike restoreFontSize, which leaves the layout
// to the next update. alignText relies on this while shrinking.
void Label::scaleFontSize(float fontSize)
{
    switch (_currentLabelType)
    {
    case LabelType::STRING_TEXTURE:
        setSystemFontSize(fontSize);
        break;
    case LabelType::BMFONT:
    {
        // setBMFontFilePathInternal reads 0 as the native size, which would make a label that
        // should vanish large again. So 0.1 takes its place, and the layout is left to a later
        // update.
        const bool replaced = nearlyZero(fontSize);
        setBMFontFilePathInternal(_bmFontPath, _bmRect, _bmRotated, _bmSubTextureKey,
                                  replaced ? 0.1f : fontSize);
        _contentDirty = true;
        if (replaced)
            return;
        break;
    }
    case LabelType::TTF:
    {
        TTFConfig config = _fontConfig;
        config.fontSize = fontSize;
        setTTFConfigInternal(config);
        break;
    }
    case LabelType::CHARMAP:
        break;
    }
    updateContent();
}

void Label::restoreFontSize()
{
    switch (_currentLabelType)
    {
    case LabelType::STRING_TEXTURE:
        setSystemFontSize(_originalFontSize);
        break;
    case LabelType::BMFONT:
        setBMFontFilePathInternal(_bmFontPath, _bmRect, _bmRotated, _bmSubTextureKey, _originalFontSize);
        // The same atlas at another size would not mark the layout by itself.
        _contentDirty = true;
        break;
    case LabelType::TTF:
    {
        TTFConfig config = _fontConfig;
        config.fontSize = _originalFontSize;
        setTTFConfigInternal(config);
        break;
    }
    case LabelType::CHARMAP:
        break;
    }
}

// ---- Atlas events ------------------------------------------------------------------------------------

void Label::onAtlasPurged(void* atlas)
{
    // The event reaches all labels with their listener in place, so each compares the atlas with
    // its own.
    if (_currentLabelType != LabelType::TTF || atlas == nullptr || atlas != _fontAtlas.get())
        return;
    _quads.clear();
    // The letters let go of the texture before the atlas does. They stay in _letters, because
    // onAtlasReset goes by their indices to fit them out again.
    for (auto& [index, letter] : _letters)
    {
        letter->setTextureAtlas(nullptr);
        letter->setTexture(static_cast<Texture2D*>(nullptr));
    }
    releaseAtlas();
    // releaseAtlas has emptied _fontAtlas, so the pointer is kept to recognise the reset event of
    // the same atlas. It serves only for comparison, since the label no longer holds a reference.
    _purgedAtlas = atlas;
}

void Label::onAtlasReset(void* atlas)
{
    if (_currentLabelType != LabelType::TTF || atlas == nullptr || atlas != _purgedAtlas)
        return;
    _purgedAtlas = nullptr;
    // setTTFConfig takes the line height from the new atlas, which would lose one set with
    // setLineHeight.
    const float lineHeight = _lineHeight;
    setTTFConfig(_fontConfig);
    // If the font could not be had again, reset() has made this a system-font label, and the old
    // line height no longer belongs to it.
    if (_currentLabelType != LabelType::STRING_TEXTURE)
    {
        if (lineHeight != _lineHeight)
            _contentDirty = true;
        _lineHeight = lineHeight;
    }
    // The indices are copied first, because getLetter can change _letters, and changing the map
    // during a walk over it could invalidate the iterator.
    std::vector<int> indices;
    for (const auto& [index, letter] : _letters)
        indices.push_back(index);
    for (int index : indices)
        (void)getLetter(index);
}

// ---- Node --------------------------------------------------------------------------------------------

FontDefinition Label::getFontDefinition() const
{
    FontDefinition definition;
    definition._fontName = _systemFont;
    if (_fontAtlas)
        if (std::string name = _fontAtlas->getFontName(); !name.empty())
            definition._fontName = name;
    // NaN becomes 0 and the range is limited before the cast to int, which is undefined for values
    // an int cannot hold. The fraction is cut: 14.7 gives 14.
    const float size = _systemFontSize == _systemFontSize ? _systemFontSize : 0.f;
    definition._fontSize = static_cast<int>(std::clamp(size, 0.f, 100000.f));
    definition._alignment = static_cast<int>(_hAlignment);
    definition._vertAlignment = static_cast<int>(_vAlignment);
    // Without a width of its own, the label wraps at the maximum line width.
    definition._dimensionsWidth = _labelWidth != 0.f ? _labelWidth : _maxLineWidth;
    definition._dimensionsHeight = _labelHeight;
    definition._fontFillColor[0] = _textColor.r;
    definition._fontFillColor[1] = _textColor.g;
    definition._fontFillColor[2] = _textColor.b;
    definition._fontAlpha = _textColor.a;
    if (_currLabelEffect == LabelEffect::OUTLINE && _outlineSize > 0.f)
    {
        definition._strokeEnabled = true;
        definition._strokeColor[0] = toByte(_effectColorF.r);
        definition._strokeColor[1] = toByte(_effectColorF.g);
        definition._strokeColor[2] = toByte(_effectColorF.b);
        definition._strokeAlpha = toByte(_effectColorF.a);
        definition._strokeSize = _outlineSize;
    }
    definition._enableWrap = _enableWrap;
    definition._overflow = static_cast<int>(_overflow);
    return definition;
}

// Packs both alignments into one value, vertical in the upper four bits and horizontal in the
// lower: top left is 1 << 4 | 1 = 0x11, centred both ways is 0x33.
Device::TextAlign Label::getSystemFontAlignment() const
{
    const int horizontal = _hAlignment == TextHAlignment::LEFT    ? 1
                           : _hAlignment == TextHAlignment::RIGHT ? 2
                                                                  : 3;
    const int vertical = _vAlignment == TextVAlignment::TOP      ? 1
                         : _vAlignment == TextVAlignment::BOTTOM ? 2
                                                                 : 3;
    return static_cast<Device::TextAlign>(vertical << 4 | horizontal);
}

const Size& Label::getContentSize() const
{
    // Setters only raise flags, so the size is brought up to date when asked for, even through a
    // const label. Both flags are tested because setSystemFontName and setSystemFontSize raise
    // only the first. _contentDirty is cleared at the end of updateContent, so code running inside
    // it must not call this, or it would enter updateContent again.
    if (_systemFontDirty || _contentDirty)
        const_cast<Label*>(this)->updateContent();
    return Node::getContentSize();
}

Rect Label::getBoundingBox() const
{
    // The box depends on the content size, so a pending layout is done first here as well.
    if (_systemFontDirty || _contentDirty)
        const_cast<Label*>(this)->updateContent();
    return Node::getBoundingBox();
}

std::string Label::getDescription() const
{
    // The text is appended rather than formatted in, so it follows the closing bracket, as in
    // "<Label | Tag = 3, Label = >Hello".
    return StringUtils::format("<Label | Tag = %d, Label = >", getTag()) + _utf8Text;
}

} // namespace kiln
