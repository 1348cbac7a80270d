#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/LabelLayout.h"
#include "engine/2d/LineBreaks.h"
#include "engine/2d/Node.h"
#include "engine/2d/TTFConfig.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/Color.h"
#include "engine/base/Data.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/platform/Device.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/RenderTypes.h"

namespace kiln
{

class DrawNode;
class EventListenerCustom;
class FontAtlas;
class LabelLetter;
class Sprite;
class SpriteBatchNode;
class Texture2D;
class TextureAtlas;

enum class LabelEffect : int
{
    NORMAL = 0,
    OUTLINE = 1,
    SHADOW = 2,
    GLOW = 3,
    ITALICS = 4,
    BOLD = 5,
    UNDERLINE = 6,
    STRIKETHROUGH = 7,
    ALL = 8,
};

// The text node: a UTF-8 string in one of four font sources (a TrueType font through a font atlas, a
// bitmap font, a character map, or the system font rendered by the device's text service), with its
// layout settings and effects. Setters store values and raise dirty flags; the next measure
// (`getContentSize`, `getBoundingBox`, `getStringNumLines`) runs `updateContent`. A TrueType label lays
// out its text as its atlas shapes it (FontAtlas::shapeText): runs of Devanagari and Thai as glyphs.
//
// Atlas labels keep one sprite batch node per atlas page whose texture atlas holds one quad per visible
// letter; the quads are drawn by one quad command (bitmap and character-map fonts without shadow, on one
// page) or by up to three custom commands per page (shadow, outline, text) with the label program of the
// effect. A system-font label shows its bitmap through one sprite, its shadow through a second one.
// Underline and strike-through are rectangles of a draw node child. The label retains its atlas and
// gives it back to the cache. Main thread only.
class Label : public Node, public BlendProtocol
{
public:
    enum class LabelType : int
    {
        TTF = 0,
        BMFONT = 1,
        CHARMAP = 2,
        STRING_TEXTURE = 3,
    };
    using Overflow = LabelOverflow;

    [[nodiscard]] static Label* create();
    [[nodiscard]] static Label* createWithSystemFont(const std::string& text, const std::string& font,
                                                     float fontSize, const Size& dimensions = Size(),
                                                     TextHAlignment hAlignment = TextHAlignment::LEFT,
                                                     TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null when the font file does not exist or gives no atlas.
    [[nodiscard]] static Label* createWithTTF(const std::string& text, const std::string& fontFilePath,
                                              float fontSize, const Size& dimensions = Size(),
                                              TextHAlignment hAlignment = TextHAlignment::LEFT,
                                              TextVAlignment vAlignment = TextVAlignment::TOP);
    [[nodiscard]] bool initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment);

    // Font sources. A source that gives no atlas resets the label (text included) and answers false.
    virtual bool setTTFConfig(const TTFConfig& config);
    virtual const TTFConfig& getTTFConfig() const { return _fontConfig; }
    virtual bool setBMFontFilePath(const std::string& path, float fontSize = 0.f);
    virtual bool setBMFontFilePath(const std::string& path, const Rect& imageRect, bool imageRotated,
                                   float fontSize = 0.f);
    virtual bool setBMFontFilePath(const std::string& path, const std::string& subTextureKey,
                                   float fontSize = 0.f);
    virtual bool setBMFontFilePath(const std::string& path, const Vec2& imageOffset, float fontSize = 0.f);
    void setBMFontSize(float fontSize);
    float getBMFontSize() const { return _bmFontSize; }
    virtual bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(const std::string& plistFile);
    virtual void setSystemFontName(const std::string& font);
    virtual const std::string& getSystemFontName() const { return _systemFont; }
    virtual void setSystemFontSize(float fontSize);
    virtual float getSystemFontSize() const { return _systemFontSize; }
    virtual void requestSystemFontRefresh() { _systemFontDirty = true; }
    LabelType getLabelType() const { return _currentLabelType; }
    FontAtlas* getFontAtlas() const { return _fontAtlas; }

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _utf8Text; }
    int getStringLength();
    int getStringNumLines();
    // The text of each line as laid out (UTF-8, line feeds left out, spaces kept); a system-font label's
    // lines end at its line feeds only. Empty for an empty text.
    std::vector<std::string> getLineTexts();

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _labelDimensions; }
    void setWidth(float width) { setDimensions(width, _labelHeight); }
    void setHeight(float height) { setDimensions(_labelWidth, height); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setLineHeight(float height);
    float getLineHeight() const { return _lineHeight; }
    void setLineSpacing(float spacing);
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return _additionalKerning; }
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void enableWrap(bool enable);
    bool isWrapEnabled() const { return _enableWrap; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return _overflow; }
    float getRenderingFontSize() const;

    virtual void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    // Effects. The blur radius of a shadow is not used.
    virtual void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2.f, -2.f),
                              int blurRadius = 0);
    virtual void enableOutline(const Color4B& color, int outlineSize = -1);
    virtual void enableGlow(const Color4B& color);
    void enableItalics();
    void enableBold();
    void enableUnderline();
    void enableStrikethrough();
    virtual void disableEffect() { disableEffect(LabelEffect::ALL); }
    virtual void disableEffect(LabelEffect effect);
    // The shader effect in use: NORMAL, OUTLINE or GLOW.
    LabelEffect getLabelEffectType() const { return _currLabelEffect; }
    const Color4F& getEffectColor() const { return _effectColorF; }
    bool isShadowEnabled() const { return _shadowEnabled; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    const Color4F& getShadowColor() const { return _shadowColor4F; }
    // Kept for copies of the label; the shadow is drawn without blur.
    int getShadowBlurRadius() const { return _shadowBlurRadius; }
    bool isBoldEnabled() const { return _boldEnabled; }
    bool isUnderlineEnabled() const { return _underlineEnabled; }
    bool isStrikethroughEnabled() const { return _strikethroughEnabled; }
    float getOutlineSize() const { return _outlineSize; }
    bool isDistanceFieldEnabled() const { return _useDistanceField; }

    // Rebuilds the layout when dirty.
    virtual void updateContent();
    bool isContentDirty() const { return _contentDirty; }

    // The laid-out text (valid after a measure): letters, lines, glyph quads, underline lines.
    const LabelLayout& getLayout() const { return _layout; }
    const std::vector<LabelLayout::Quad>& getQuads() const { return _quads; }
    const std::vector<LabelLayout::Line>& getUnderlines() const { return _underlines; }
    // The system-font bitmap (premultiplied RGBA) and its pixel size, for STRING_TEXTURE labels.
    const Data& getSystemFontBitmap() const { return _systemFontBitmap; }
    Device::TextAlign getSystemFontAlignment() const;
    FontDefinition getFontDefinition() const;

    // The letter at the index as a sprite sharing the page atlas (moving or recolouring it rewrites its
    // quad); null for system-font labels, spaces and indices past the text. The same sprite each time.
    // In a shaped run (Devanagari, Thai) the letters are its glyphs, so indices count glyphs there.
    Sprite* getLetter(int index);

    // {ONE, ONE_MINUS_SRC_ALPHA} by default; {SRC_ALPHA, ONE_MINUS_SRC_ALPHA} takes the quad colours
    // unpremultiplied.
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setOpacityModifyRGB(bool modify) override { _isOpacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }

    // What draws the label: the page batch nodes with their quads, brought up to date when asked for.
    const std::vector<RefPtr<SpriteBatchNode>>& getBatchNodes() const;
    Sprite* getTextSprite() const { return _textSprite.get(); }
    Sprite* getShadowSprite() const { return _shadowNode.get(); }
    DrawNode* getUnderlineNode() const { return _underlineNode; }
    // The built-in program the label's commands use.
    std::uint32_t getProgramType() const { return _programType; }

    const Size& getContentSize() const override;
    // A dirty label is laid out first; in SHRINK mode it starts again from its original font size.
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    using Node::visit;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;
    using Node::draw;
    bool setProgramState(backend::ProgramState* programState, bool needsRetain) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void setGlobalZOrder(float globalZOrder) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Rect getBoundingBox() const override;
    std::string getDescription() const override;

protected:
    Label(TextHAlignment hAlignment = TextHAlignment::LEFT, TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    void reset();
    bool setTTFConfigInternal(const TTFConfig& config);
    void setFontAtlas(FontAtlas* atlas, bool distanceFieldEnabled = false, bool useA8Shader = false);
    void releaseAtlas();
    bool alignText();
    // The word tokenizer's break rules for _layoutText, from those of the text (found once per text).
    void setLayoutBreaks();
    // The index in _utf32Text of the first character _layoutText[layoutIndex] stands for.
    std::size_t sourceOf(std::size_t layoutIndex) const;
    void updateBMFontScale();
    void scaleFontSize(float fontSize);
    void restoreFontSize();
    bool setBMFontFilePathInternal(const std::string& path, const Rect& imageRect, bool imageRotated,
                                   const std::string& subTextureKey, float fontSize);
    void onAtlasPurged(void* atlas);
    void onAtlasReset(void* atlas);

    // Drawing (LabelDraw.cpp).
    struct BatchCommand
    {
        BatchCommand();
        CustomCommand textCommand;
        CustomCommand outLineCommand;
        CustomCommand shadowCommand;
        RefPtr<backend::ProgramState> programStates[3];
        void setProgramState(backend::ProgramState* state);
    };
    std::uint32_t chooseProgramType() const;
    void updateShaderProgram();
    void updateBatchCommandStates();
    // Rebuilds what draws the laid-out text: page quads, letters, colours, the system-font sprites and
    // the underline node.
    void updateDrawing();
    // All of updateDrawing for an atlas label but the page quads and letters, which wait for the draw.
    void deferDrawing();
    // The layout first, when dirty, then the drawing it left to do.
    void ensureDrawing();
    void updateBatchNodes();
    bool updateQuads();
    void updateLetterSprites();
    void updateLetterSpriteScale(Sprite* sprite) const;
    void updateColor() override;
    // The underline node, made and added as a child when there is none; false when it cannot be made.
    bool addUnderlineNode();
    void updateUnderlineNode();
    void clearDrawing();
    void createSpriteForSystemFont(const FontDefinition& definition);
    void createShadowSpriteForSystemFont(const FontDefinition& definition);
    void updateBlendState();
    bool premultipliesQuadColors() const;
    void updateEffectUniforms(BatchCommand& batch, TextureAtlas* textureAtlas, Renderer* renderer);
    void updateBuffer(TextureAtlas* textureAtlas, CustomCommand& command);
    void setCommandUniform(CustomCommand& command, const backend::UniformLocation& location, const void* data,
                           std::size_t size);
    void placeLetter(Sprite* letter, const LabelLayout::LetterInfo& info,
                     const LetterDefinition& definition) const;

    LabelType _currentLabelType = LabelType::STRING_TEXTURE;
    bool _contentDirty = false;
    std::u32string _utf32Text;
    std::u32string _layoutText; // _utf32Text with its shaped runs as the atlas's glyph keys
    // Entry i: the index in _utf32Text of the first character _layoutText[i] stands for; empty when
    // the two are the same text.
    std::vector<std::size_t> _layoutSources;
    // The break rules of _breaksText, kept while the text stays the same; both empty for a text that
    // has none.
    std::u32string _breaksText;
    std::vector<LineBreak> _textBreaks;
    std::string _utf8Text;
    int _numberOfLines = 0;
    std::string _bmFontPath;
    std::string _bmSubTextureKey;
    Rect _bmRect;
    bool _bmRotated = false;
    TTFConfig _fontConfig;
    float _outlineSize = 0.f;
    bool _systemFontDirty = false;
    std::string _systemFont = "Helvetica";
    float _systemFontSize = 12.f;
    RefPtr<FontAtlas> _fontAtlas;
    int _lengthOfString = 0;
    float _lineHeight = 0.f;
    float _lineSpacing = 0.f;
    float _additionalKerning = 0.f;
    bool _lineBreakWithoutSpaces = false;
    float _maxLineWidth = 0.f;
    Size _labelDimensions;
    float _labelWidth = 0.f;
    float _labelHeight = 0.f;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    LabelEffect _currLabelEffect = LabelEffect::NORMAL;
    Color4F _effectColorF = Color4F::BLACK;
    Color4B _textColor = Color4B::WHITE;
    Color4F _textColorF = Color4F::WHITE;
    bool _useDistanceField = false;
    bool _useA8Shader = false;
    bool _shadowEnabled = false;
    Size _shadowOffset;
    Color4F _shadowColor4F;
    int _shadowBlurRadius = 0;
    Color3B _shadowColor3B;
    std::uint8_t _shadowOpacity = 0;
    bool _enableWrap = true;
    float _bmFontSize = -1.f;
    float _bmfontScale = 1.f;
    Overflow _overflow = Overflow::NONE;
    float _originalFontSize = 0.f;
    bool _boldEnabled = false;
    bool _underlineEnabled = false;
    bool _strikethroughEnabled = false;
    BlendFunc _blendFunc = BLEND_PREMULTIPLIED;
    bool _blendFuncDirty = false;
    bool _isOpacityModifyRGB = false;
    bool _insideBounds = true;

    std::vector<RefPtr<SpriteBatchNode>> _batchNodes;
    // An atlas label without letter sprites builds its page quads when it is drawn (or its batch nodes
    // are asked for), not at each layout: one laid out several times before a frame builds them once.
    bool _drawingDirty = false;
    std::vector<std::unique_ptr<BatchCommand>> _batchCommands;
    RefPtr<Sprite> _reusedLetter;
    std::unordered_map<int, LabelLetter*> _letters; // children of the label
    RefPtr<Sprite> _textSprite;
    RefPtr<Sprite> _shadowNode;
    DrawNode* _underlineNode = nullptr; // a child
    QuadCommand _quadCommand;
    std::uint32_t _programType = backend::ProgramType::UNREGISTERED;
    Mat4 _shadowTransform;
    backend::UniformLocation _mvpLocation;
    backend::UniformLocation _textureLocation;
    backend::UniformLocation _textColorLocation;
    backend::UniformLocation _effectColorLocation;
    backend::UniformLocation _effectTypeLocation;

    LabelLayout _layout;
    std::vector<LabelLayout::Quad> _quads;
    std::vector<LabelLayout::Line> _underlines;
    Data _systemFontBitmap;
    int _systemFontPixelWidth = 0;
    int _systemFontPixelHeight = 0;
    bool _systemFontPremultiplied = true;
    void* _purgedAtlas = nullptr; // the atlas given back during a purge, recognised by address only
    RefPtr<EventListenerCustom> _purgeTextureListener;
    RefPtr<EventListenerCustom> _resetTextureListener;
};

} // namespace kiln
