// The label's drawing: one sprite batch node per atlas page holding one quad per visible letter, built
// by one reused sprite; one quad command or, per page, up to three custom commands (shadow, outline,
// text) sharing the page's quads, with the label program of the effect; the letter sprites handed out by
// getLetter; the system-font sprites; the underline node. Main thread only.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "engine/2d/Camera.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/LabelLetter.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramStateRegistry.h"

namespace kiln
{

namespace
{

// Sent to the outline program through _effectTypeLocation to tell its three passes apart. They are
// uploaded by address and size, so type and uniform have to agree.
constexpr int kEffectText = 0;
constexpr int kEffectOutline = 1;
constexpr int kEffectShadow = 2;
// High enough to put the lines after ordinary children; being positive, it also puts them after
// the label's own text in visit.
constexpr int kUnderlineZOrder = 100000;

// Colour for one quad vertex. Premultiplying scales the three channels by the opacity with
// truncating integer division, so 200 at opacity 128 becomes 25600 / 255 = 100. Alpha is kept as
// given in both cases.
Color4B quadColor(const Color3B& color, std::uint8_t opacity, bool premultiply)
{
    Color4B result(color.r, color.g, color.b, opacity);
    if (premultiply)
    {
        result.r = static_cast<std::uint8_t>(color.r * opacity / 255);
        result.g = static_cast<std::uint8_t>(color.g * opacity / 255);
        result.b = static_cast<std::uint8_t>(color.b * opacity / 255);
    }
    return result;
}

// Gives all four corners of every quad in the page the same colour, writing through the atlas's
// own array. The custom commands pick the change up because updateBuffer copies the whole array
// again.
void paintQuads(TextureAtlas* atlas, const Color4B& color)
{
    TexturedQuad* quads = atlas->getQuads();
    for (std::size_t i = 0; i < atlas->getTotalQuads(); ++i)
        quads[i].tl.colors = quads[i].bl.colors = quads[i].tr.colors = quads[i].br.colors = color;
}

// The label programs give straight (not premultiplied) colour: coverage is only in their alpha.
bool isLabelProgram(std::uint32_t type)
{
    return type == backend::ProgramType::LABEL_NORMAL || type == backend::ProgramType::LABEL_DISTANCE_FIELD ||
           type == backend::ProgramType::LABEL_OUTLINE ||
           type == backend::ProgramType::LABEL_DISTANCE_FIELD_GLOW;
}

} // namespace

// ---- Letters -----------------------------------------------------------------------------------------

LabelLetter* LabelLetter::create()
{
    auto* letter = new LabelLetter();
    if (!letter->init())
    {
        delete letter;
        return nullptr;
    }
    // The sprite itself stays hidden because the page's batch already draws this letter's quad.
    // The qualified call goes past LabelLetter::setVisible, which would change _letterVisible
    // instead.
    letter->Sprite::setVisible(false);
    letter->autorelease();
    return letter;
}

LabelLetter* LabelLetter::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    auto* letter = new LabelLetter();
    // The null test stands first so that initWithTexture is not reached without a texture; both
    // failures end in a null result.
    if (texture == nullptr || !letter->initWithTexture(texture, rect, rotated))
    {
        delete letter;
        return nullptr;
    }
    letter->Sprite::setVisible(false);
    letter->autorelease();
    return letter;
}

// Showing or hiding a letter changes only the colour of its quad in the page. The quad keeps its
// place in the atlas, so the indices of the other letters remain valid.
void LabelLetter::setVisible(bool visible)
{
    _letterVisible = visible;
    updateColor();
}

// Writes the letter's colour into its own copy of the quad and then into the page. A hidden letter
// gets opacity 0, which with premultiplied colours also makes the three channels 0.
void LabelLetter::updateColor()
{
    // A letter detached by clearDrawing or updateLetterSprites has no page to write to.
    if (_textureAtlas == nullptr)
        return;
    const Color4B color =
        quadColor(_displayedColor, _letterVisible ? _displayedOpacity : 0, _opacityModifyRGB);
    _quad.tl.colors = _quad.bl.colors = _quad.tr.colors = _quad.br.colors = color;
    if (_atlasIndex >= 0)
        _textureAtlas->updateQuad(_quad, static_cast<std::size_t>(_atlasIndex));
}

// Bakes the letter's own position, rotation and scale into the page's vertices, in the label's
// space. This is how moving a sprite from getLetter moves the drawn glyph.
void LabelLetter::updateTransform()
{
    if (isDirty())
    {
        _transformToBatch = getNodeToParentTransform();
        const Mat4& m = _transformToBatch;
        const float x1 = _offsetPosition.x;
        const float y1 = _offsetPosition.y;
        const float x2 = x1 + _rect.size.width;
        const float y2 = y1 + _rect.size.height;
        // Column-major matrix: elements 12 and 13 are the translation. With a translation of (100,
        // 40), no rotation, scale 1 and zero offset, a 20x30 rectangle runs from (100, 40) to
        // (120, 70).
        const auto corner = [&](float x, float y)
        { return Vec3(m.m[12] + x * m.m[0] + y * m.m[4], m.m[13] + x * m.m[1] + y * m.m[5], _positionZ); };
        _quad.bl.vertices = corner(x1, y1);
        _quad.br.vertices = corner(x2, y1);
        _quad.tl.vertices = corner(x1, y2);
        _quad.tr.vertices = corner(x2, y2);
        if (_textureAtlas != nullptr && _atlasIndex >= 0)
            _textureAtlas->updateQuad(_quad, static_cast<std::size_t>(_atlasIndex));
        // With the flags cleared, the call that draw makes for every letter in each frame skips
        // this work until the letter changes again.
        _recursiveDirty = false;
        setDirty(false);
    }
    Node::updateTransform();
}

// ---- Programs and commands ---------------------------------------------------------------------------

Label::BatchCommand::BatchCommand()
{
    // Indexed triangles, two per quad, matching the six indices per quad that updateBuffer
    // uploads.
    for (CustomCommand* command : {&textCommand, &outLineCommand, &shadowCommand})
    {
        command->setDrawType(CustomCommand::DrawType::ELEMENT);
        command->setPrimitiveType(backend::PrimitiveType::TRIANGLE);
    }
}

// Each of the three commands gets its own clone, because they are queued together and differ in
// matrix, colour and effect type; with a shared state the last values written would apply to all
// of them.
void Label::BatchCommand::setProgramState(backend::ProgramState* state)
{
    CustomCommand* commands[3] = {&textCommand, &outLineCommand, &shadowCommand};
    for (int i = 0; i < 3; ++i)
    {
        // adopt takes over the reference that comes with the clone, and the assignment drops the
        // previous one. The pipeline descriptor below keeps a bare pointer, so programStates has
        // to own the clone as long as the command uses it.
        programStates[i] = RefPtr<backend::ProgramState>::adopt(state->clone());
        commands[i]->getPipelineDescriptor().programState = programStates[i].get();
    }
}

// Picks the program from the label type first and the effect second. Bitmap and character-map
// fonts use the plain textured program whatever the effect, and a glow without a distance field
// falls back to it as well. An effect outside the three cases keeps the current program.
std::uint32_t Label::chooseProgramType() const
{
    if (_currentLabelType == LabelType::BMFONT || _currentLabelType == LabelType::CHARMAP)
        return backend::ProgramType::POSITION_TEXTURE_COLOR;
    switch (_currLabelEffect)
    {
    case LabelEffect::GLOW:
        return _useDistanceField ? backend::ProgramType::LABEL_DISTANCE_FIELD_GLOW
                                 : backend::ProgramType::POSITION_TEXTURE_COLOR;
    case LabelEffect::OUTLINE:
        return backend::ProgramType::LABEL_OUTLINE;
    case LabelEffect::NORMAL:
        if (_useDistanceField)
            return backend::ProgramType::LABEL_DISTANCE_FIELD;
        return _useA8Shader ? backend::ProgramType::LABEL_NORMAL
                            : backend::ProgramType::POSITION_TEXTURE_COLOR;
    default:
        return _programType;
    }
}

void Label::updateShaderProgram()
{
    const std::uint32_t type = chooseProgramType();
    // Without a registered program the label keeps the state it has.
    if (type == backend::ProgramType::UNREGISTERED)
        return;
    // The sprite program's variant follows the page textures' sampler flags (all pages share a format).
    std::uint32_t samplerFlags = 0;
    if (type == backend::ProgramType::POSITION_TEXTURE_COLOR && _currLabelEffect != LabelEffect::GLOW &&
        _fontAtlas)
        if (Texture2D* page = _fontAtlas->getTexture(0))
            samplerFlags = page->getFlags() >> 16;
    backend::ProgramState* state =
        backend::ProgramStateRegistry::getInstance()->newProgramState(type, samplerFlags);
    // _programType is left unchanged here, so while the wanted type differs from it, draw notices
    // the mismatch and asks again.
    if (state == nullptr)
        return;
    _programType = type;
    // Passing false hands the new state's reference to the node. If the node refuses the state,
    // that reference is still held here and must be released.
    if (!setProgramState(state, false))
        state->release();
}

// A state accepted by the node is passed on to the batch commands at once, so that their clones
// and the cached uniform locations belong to the same program.
bool Label::setProgramState(backend::ProgramState* programState, bool needsRetain)
{
    if (!Node::setProgramState(programState, needsRetain))
        return false;
    updateBatchCommandStates();
    return true;
}

void Label::updateBatchCommandStates()
{
    backend::ProgramState* state = getProgramState();
    if (state == nullptr)
        return;
    // Locations belong to one program and must be read again whenever the state changes, before
    // any uniform is written with them.
    _mvpLocation = state->getUniformLocation(backend::Uniform::MVP_MATRIX);
    _textureLocation = state->getUniformLocation(backend::Uniform::TEXTURE);
    _textColorLocation = state->getUniformLocation(backend::Uniform::TEXT_COLOR);
    _effectColorLocation = state->getUniformLocation(backend::Uniform::EFFECT_COLOR);
    _effectTypeLocation = state->getUniformLocation(backend::Uniform::EFFECT_TYPE);
    // Batch commands freshly made by draw have no program until this loop has run.
    for (const std::unique_ptr<BatchCommand>& batch : _batchCommands)
        batch->setProgramState(state);
    // The quad command uses the node's own state instead of a clone: when it is used, it is the
    // label's only command.
    _quadCommand.getPipelineDescriptor().programState = state;
}

// Tells whether vertex colours are stored already multiplied by opacity. That holds only when the
// blend function is not the straight one and the program is not one of the label programs.
bool Label::premultipliesQuadColors() const
{
    return !(_blendFunc == BLEND_STRAIGHT) && !isLabelProgram(chooseProgramType());
}

void Label::updateBlendState()
{
    // The label programs' colour is straight whatever the blend function: blending it with ONE would
    // add the text colour over the whole glyph box.
    const bool premultiplied = premultipliesQuadColors();
    // Stored colours and source blend factor have to change together, so the quads are repainted
    // when the mode flips and left alone otherwise.
    if (premultiplied != _isOpacityModifyRGB)
    {
        _isOpacityModifyRGB = premultiplied;
        updateColor();
    }
    backend::BlendDescriptor blend;
    blend.blendEnabled = true;
    // Both modes give the same result for a fully covered pixel: red 200 at opacity 128 is stored
    // as 100 and added with ONE, or stored as 200 and scaled by SRC_ALPHA to about 100.
    blend.sourceRGBBlendFactor = blend.sourceAlphaBlendFactor =
        premultiplied ? backend::BlendFactor::ONE : backend::BlendFactor::SRC_ALPHA;
    blend.destinationRGBBlendFactor = blend.destinationAlphaBlendFactor =
        backend::BlendFactor::ONE_MINUS_SRC_ALPHA;
    for (const std::unique_ptr<BatchCommand>& batch : _batchCommands)
        for (CustomCommand* command : {&batch->textCommand, &batch->outLineCommand, &batch->shadowCommand})
            command->getPipelineDescriptor().blendDescriptor = blend;
    _quadCommand.getPipelineDescriptor().blendDescriptor = blend;
}

// Text drawn from pages takes the new function up in updateBlendState at the next draw. The
// system-font sprites blend by themselves and are told here, and the dirty flag makes sprites
// created later receive it too.
void Label::setBlendFunc(const BlendFunc& blendFunc)
{
    _blendFunc = blendFunc;
    _blendFuncDirty = true;
    if (_textSprite)
    {
        _textSprite->setBlendFunc(blendFunc);
        if (_shadowNode)
            _shadowNode->setBlendFunc(blendFunc);
    }
}

// ---- Page quads --------------------------------------------------------------------------------------

void Label::updateDrawing()
{
    _drawingDirty = false;
    if (_fontAtlas)
    {
        _textSprite = nullptr;
        _shadowNode = nullptr;
        // The order matters: the pages must exist before quads go in, the quads must exist before
        // they are painted, and the letter sprites come last because they write their own
        // positions and colours over the laid-out ones.
        updateBatchNodes();
        updateQuads();
        updateBlendState();
        updateColor();
        updateLetterSprites();
    }
    else
    {
        // A system-font label draws from one texture holding the whole text, so the page nodes and
        // their commands are dropped.
        clearDrawing();
        if (!_systemFontBitmap.isNull())
        {
            const FontDefinition definition = getFontDefinition();
            createSpriteForSystemFont(definition);
            if (_shadowEnabled)
                createShadowSpriteForSystemFont(definition);
        }
        else
        {
            _textSprite = nullptr;
            _shadowNode = nullptr;
        }
    }
    updateUnderlineNode();
}

// Marks the quads as out of date instead of building them now. visit, draw, getLetter and
// getBatchNodes each check the flag and build them on demand, so several changes in a row cost one
// rebuild. The underline is brought up to date right away.
void Label::deferDrawing()
{
    _textSprite = nullptr;
    _shadowNode = nullptr;
    updateBlendState();
    updateUnderlineNode();
    _drawingDirty = true;
}

void Label::ensureDrawing()
{
    // Content comes first, so that the quads are built from the current layout.
    if (_systemFontDirty || _contentDirty)
        updateContent();
    if (_drawingDirty)
        updateDrawing();
}

const std::vector<RefPtr<SpriteBatchNode>>& Label::getBatchNodes() const
{
    // The nodes are built lazily, so even this const accessor may have to bring the label up to
    // date before it returns them.
    const_cast<Label*>(this)->ensureDrawing();
    return _batchNodes;
}

void Label::clearDrawing()
{
    // Letters are detached before the nodes go, so that none is left pointing at the atlas of a
    // dropped page.
    for (auto& [index, letter] : _letters)
        letter->setTextureAtlas(nullptr);
    _batchNodes.clear();
    _batchCommands.clear();
}

// Keeps one batch node per atlas page, with the node's index equal to the page number. Existing
// nodes are reused and only switch texture. The loop stops at the first page that yields no
// texture or node, since skipping it would shift the numbers of the later ones.
void Label::updateBatchNodes()
{
    const std::size_t pages = _fontAtlas->getPageCount();
    for (std::size_t page = 0; page < pages; ++page)
    {
        Texture2D* texture = _fontAtlas->getTexture(static_cast<int>(page));
        if (texture == nullptr)
            break;
        if (page < _batchNodes.size())
        {
            if (_batchNodes[page]->getTexture() != texture)
                _batchNodes[page]->setTexture(texture);
            continue;
        }
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
        if (batch == nullptr)
            break;
        _batchNodes.emplace_back(batch);
    }
    if (!_reusedLetter)
    {
        _reusedLetter = RefPtr<Sprite>(Sprite::create());
        if (_reusedLetter)
        {
            _reusedLetter->setOpacityModifyRGB(_isOpacityModifyRGB);
            // Anchored at its top-left corner, so a quad's position from the layout can be
            // assigned to it directly.
            _reusedLetter->setAnchorPoint(Vec2(0.f, 1.f));
        }
    }
}

// A bitmap font with a size set is scaled to that size. Any other label uses scale 1, except that
// a font size of zero gives scale 0 and collapses the letters to nothing.
void Label::updateLetterSpriteScale(Sprite* sprite) const
{
    if (_currentLabelType == LabelType::BMFONT && _bmFontSize > 0.f)
        sprite->setScale(_bmfontScale);
    else
        sprite->setScale(std::fabs(_bmFontSize) <= FLT_EPSILON ? 0.f : 1.f);
}

// Refills the pages from the laid-out quads and records in each letter which quad is its own.
// Returns false if a quad could not be placed.
bool Label::updateQuads()
{
    // Counting first lets each page reserve its space once instead of growing while quads are
    // inserted. With pages 0, 1, 0 in the list, the counts are 2 and 1.
    std::vector<std::size_t> perPage(_batchNodes.size(), 0);
    for (const LabelLayout::Quad& quad : _quads)
        if (quad.page >= 0 && static_cast<std::size_t>(quad.page) < perPage.size())
            ++perPage[static_cast<std::size_t>(quad.page)];
    for (std::size_t page = 0; page < _batchNodes.size(); ++page)
    {
        _batchNodes[page]->getTextureAtlas()->removeAllQuads();
        _batchNodes[page]->reserveCapacity(perPage[page]);
    }
    // -1 stands for a letter without a quad; getLetter returns null for it and updateLetterSprites
    // detaches its sprite.
    for (LabelLayout::LetterInfo& info : _layout.lettersInfo)
        info.atlasIndex = -1;
    // Without the helper sprite nothing can be placed, which counts as success only when there was
    // nothing to place.
    if (!_reusedLetter)
        return _quads.empty();
    Sprite* letter = _reusedLetter.get();
    updateLetterSpriteScale(letter);
    bool placedAll = true;
    for (const LabelLayout::Quad& quad : _quads)
    {
        if (quad.page < 0 || static_cast<std::size_t>(quad.page) >= _batchNodes.size())
        {
            placedAll = false; // a page without texture
            continue;
        }
        SpriteBatchNode* batch = _batchNodes[static_cast<std::size_t>(quad.page)].get();
        if (letter->getTexture() != batch->getTexture())
        {
            letter->setBatchNode(nullptr); // a batched sprite keeps its texture
            letter->setTexture(batch->getTexture());
        }
        letter->setTextureRect(quad.textureRect, quad.rotated, quad.textureRect.size);
        letter->setPosition(quad.position);
        // The current total is the index of the next free slot, so quads are appended in layout
        // order and the number stored for the letter is where its quad lands.
        const std::size_t index = batch->getTextureAtlas()->getTotalQuads();
        if (static_cast<std::size_t>(quad.letterIndex) < _layout.lettersInfo.size())
            _layout.lettersInfo[static_cast<std::size_t>(quad.letterIndex)].atlasIndex =
                static_cast<int>(index);
        batch->insertQuadFromSprite(letter, static_cast<long long>(index));
    }
    return placedAll;
}

void Label::updateColor()
{
    if (_batchNodes.empty())
        return;
    // One colour for all pages; the text colour is not in it but reaches the programs as a uniform
    // in draw.
    const Color4B color = quadColor(_displayedColor, _displayedOpacity, _isOpacityModifyRGB);
    for (const RefPtr<SpriteBatchNode>& batch : _batchNodes)
        paintQuads(batch->getTextureAtlas(), color);
}

// ---- Letter sprites ----------------------------------------------------------------------------------

void Label::placeLetter(Sprite* letter, const LabelLayout::LetterInfo& info,
                        const LetterDefinition& definition) const
{
    const std::size_t line = static_cast<std::size_t>(std::max(info.lineIndex, 0));
    const float lineOffset = line < _layout.linesOffsetX.size() ? _layout.linesOffsetX[line] : 0.f;
    // Letter sprites are placed by their centre, so half the scaled size is added to the left edge
    // and taken from the top. With positionX 10, width 20, scale 1.5 and line offset 5, x is 10 +
    // 15 + 5 = 30.
    letter->setPosition(info.positionX + definition.width * _bmfontScale / 2.f + lineOffset,
                        _layout.letterOffsetY + info.positionY - definition.height * _bmfontScale / 2.f);
}

// Ties the sprites already handed out to the new layout, so that a caller's letter goes on
// controlling the glyph at the same index after a text change.
void Label::updateLetterSprites()
{
    for (auto it = _letters.begin(); it != _letters.end();)
    {
        const int index = it->first;
        LabelLetter* letter = it->second;
        if (index >= _lengthOfString || static_cast<std::size_t>(index) >= _layout.lettersInfo.size())
        {
            // The entry is erased first and the iterator moved on, because removal may destroy the
            // letter. Calling the Node version avoids the override, which would search _letters
            // again.
            it = _letters.erase(it);
            Node::removeChild(letter, true);
            continue;
        }
        const LabelLayout::LetterInfo& info = _layout.lettersInfo[static_cast<std::size_t>(index)];
        LetterDefinition definition;
        // The order of the tests matters: definition holds values only once getLetterDefinition
        // has succeeded, and its page number is compared with the nodes after that.
        const bool drawn = info.valid && info.atlasIndex >= 0 && _fontAtlas &&
                           _fontAtlas->getLetterDefinition(info.utf32Char, definition) &&
                           definition.textureID >= 0 &&
                           static_cast<std::size_t>(definition.textureID) < _batchNodes.size();
        if (drawn && definition.width > 0.f && definition.height > 0.f)
        {
            SpriteBatchNode* batch = _batchNodes[static_cast<std::size_t>(definition.textureID)].get();
            letter->setTexture(batch->getTexture());
            letter->setTextureRect(Rect(definition.U, definition.V, definition.width, definition.height),
                                   definition.rotated, Size(definition.width, definition.height));
            letter->setTextureAtlas(batch->getTextureAtlas());
            letter->setAtlasIndex(info.atlasIndex);
            placeLetter(letter, info, definition);
        }
        else
        {
            // Without an atlas, the transform and colour updates below change the sprite alone and
            // cannot write into a quad that now belongs to another letter.
            letter->setTextureAtlas(nullptr);
        }
        updateLetterSpriteScale(letter);
        // Writes the vertices and then the colour into the page, which also restores a hidden
        // letter's zero opacity after updateColor has repainted everything.
        letter->updateTransform();
        letter->updateColor();
        ++it;
    }
}

// Returns the sprite that controls the glyph at this index, creating it on first request. The
// result is null for system-font text, for an index outside the text and for a letter without a
// quad.
Sprite* Label::getLetter(int index)
{
    if (_currentLabelType == LabelType::STRING_TEXTURE || _systemFontDirty)
        return nullptr;
    if (_contentDirty)
        updateContent();
    if (_drawingDirty)
        updateDrawing();
    if (_textSprite || index < 0 || index >= _lengthOfString ||
        static_cast<std::size_t>(index) >= _layout.lettersInfo.size() || !_fontAtlas)
        return nullptr;
    const LabelLayout::LetterInfo& info = _layout.lettersInfo[static_cast<std::size_t>(index)];
    if (!info.valid || info.atlasIndex < 0)
        return nullptr;
    // Repeated calls return the same sprite, so changes made to it earlier are kept.
    if (auto found = _letters.find(index); found != _letters.end())
        return found->second;
    LetterDefinition definition;
    if (!_fontAtlas->getLetterDefinition(info.utf32Char, definition))
        return nullptr;
    LabelLetter* letter = nullptr;
    // A glyph without area gets an empty sprite with no atlas, so the caller still has a node to
    // work with.
    if (definition.width <= 0.f || definition.height <= 0.f)
        letter = LabelLetter::create();
    else if (definition.textureID >= 0 && static_cast<std::size_t>(definition.textureID) < _batchNodes.size())
    {
        // Refreshed before placeLetter, which multiplies the glyph's size by _bmfontScale.
        updateBMFontScale();
        SpriteBatchNode* batch = _batchNodes[static_cast<std::size_t>(definition.textureID)].get();
        letter = LabelLetter::createWithTexture(
            batch->getTexture(), Rect(definition.U, definition.V, definition.width, definition.height),
            definition.rotated);
        if (letter != nullptr)
        {
            letter->setTextureAtlas(batch->getTextureAtlas());
            letter->setAtlasIndex(info.atlasIndex);
            placeLetter(letter, info, definition);
            letter->setOpacity(_realOpacity);
        }
    }
    if (letter == nullptr)
        return nullptr;
    updateLetterSpriteScale(letter);
    letter->setOpacityModifyRGB(_isOpacityModifyRGB);
    letter->updateTransform(); // its quad in the page stays the laid-out one
    // The child list owns the letter; _letters holds a bare pointer, which is why both removal
    // methods below clear their entries.
    Node::addChild(letter);
    _letters[index] = letter;
    return letter;
}

// Drops the label's own pointers to the child before the base class lets go of it, since that may
// destroy the child and leave _letters or _underlineNode dangling.
void Label::removeChild(Node* child, bool cleanup)
{
    for (auto it = _letters.begin(); it != _letters.end(); ++it)
        if (it->second == child)
        {
            _letters.erase(it);
            break;
        }
    if (child == _underlineNode)
        _underlineNode = nullptr;
    Node::removeChild(child, cleanup);
}

void Label::removeAllChildrenWithCleanup(bool cleanup)
{
    // Cleared before the children are released, for the same reason as in removeChild.
    _letters.clear();
    _underlineNode = nullptr;
    Node::removeAllChildrenWithCleanup(cleanup);
}

// ---- System font -------------------------------------------------------------------------------------

namespace
{

// Makes an RGBA8 texture from a rendered text bitmap. A null bitmap, a size that is not positive
// or a failed upload gives an empty reference, which the callers test.
RefPtr<Texture2D> textureFromBitmap(const Data& bitmap, int width, int height, bool premultiplied)
{
    if (bitmap.isNull() || width <= 0 || height <= 0)
        return {};
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    if (!texture->initWithData(bitmap.getBytes(), bitmap.getSize(), backend::PixelFormat::RGBA8,
                               backend::PixelFormat::RGBA8, width, height, premultiplied))
        return {};
    return texture;
}

} // namespace

void Label::createSpriteForSystemFont(const FontDefinition&)
{
    _currentLabelType = LabelType::STRING_TEXTURE;
    RefPtr<Texture2D> texture = textureFromBitmap(_systemFontBitmap, _systemFontPixelWidth,
                                                  _systemFontPixelHeight, _systemFontPremultiplied);
    _textSprite = texture ? RefPtr<Sprite>(Sprite::createWithTexture(texture.get())) : RefPtr<Sprite>();
    if (!_textSprite)
        return;
    // The text sprite is not added as a child: visit calls it directly. Camera mask, draw order,
    // colour and opacity therefore have to be handed to it here and again in the overrides at the
    // end of the file.
    _textSprite->setCameraMask(getCameraMask());
    _textSprite->setGlobalZOrder(_globalZOrder);
    _textSprite->setAnchorPoint(Vec2::ZERO);
    // The label takes its size from the rendered bitmap.
    setContentSize(_textSprite->getContentSize());
    // Unless a blend function was set explicitly, the sprite keeps the one it started with.
    if (_blendFuncDirty)
        _textSprite->setBlendFunc(_blendFunc);
    _textSprite->updateDisplayedColor(_displayedColor);
    _textSprite->updateDisplayedOpacity(_displayedOpacity);
}

void Label::createShadowSpriteForSystemFont(const FontDefinition& definition)
{
    _shadowNode = nullptr;
    if (!_textSprite)
        return;
    RefPtr<Texture2D> texture;
    // A shadow with the same colour and opacity as the fill, and no stroke, would give the same
    // bitmap, so the text's texture is shared and the text is not rendered a second time.
    if (!definition._strokeEnabled && definition._fontFillColor[0] == _shadowColor3B.r &&
        definition._fontFillColor[1] == _shadowColor3B.g &&
        definition._fontFillColor[2] == _shadowColor3B.b && definition._fontAlpha == _shadowOpacity)
        texture = RefPtr<Texture2D>(_textSprite->getTexture());
    else
    {
        FontDefinition shadow = definition;
        // Fill and stroke both take the shadow colour, so a stroked text casts a shadow of one
        // colour that includes its stroke.
        shadow._fontFillColor[0] = shadow._strokeColor[0] = _shadowColor3B.r;
        shadow._fontFillColor[1] = shadow._strokeColor[1] = _shadowColor3B.g;
        shadow._fontFillColor[2] = shadow._strokeColor[2] = _shadowColor3B.b;
        shadow._fontAlpha = shadow._strokeAlpha = _shadowOpacity;
        int width = 0, height = 0;
        bool premultiplied = false;
        const Data bitmap = Device::getTextureDataForText(_utf8Text, shadow, getSystemFontAlignment(), width,
                                                          height, premultiplied);
        texture = textureFromBitmap(bitmap, width, height, premultiplied);
    }
    if (!texture)
        return;
    _shadowNode = RefPtr<Sprite>(Sprite::createWithTexture(texture.get()));
    if (!_shadowNode)
        return;
    if (_blendFuncDirty)
        _shadowNode->setBlendFunc(_blendFunc);
    _shadowNode->setCameraMask(getCameraMask());
    _shadowNode->setGlobalZOrder(_globalZOrder);
    _shadowNode->setAnchorPoint(Vec2::ZERO);
    // The offset is relative to the label, because visit passes both sprites the same transform.
    _shadowNode->setPosition(_shadowOffset.width, _shadowOffset.height);
    _shadowNode->updateDisplayedColor(_displayedColor);
    _shadowNode->updateDisplayedOpacity(_displayedOpacity);
}

// ---- Underline ---------------------------------------------------------------------------------------

bool Label::addUnderlineNode()
{
    // Repeated calls keep the existing node; false means that it could not be created.
    if (_underlineNode != nullptr)
        return true;
    _underlineNode = DrawNode::create(2.f);
    if (_underlineNode == nullptr)
        return false;
    _underlineNode->setGlobalZOrder(_globalZOrder);
    Node::addChild(_underlineNode, kUnderlineZOrder);
    return true;
}

void Label::updateUnderlineNode()
{
    if (!_underlineEnabled)
    {
        // Goes through the label's own removeChild, which also resets _underlineNode.
        if (_underlineNode != nullptr)
            removeChild(_underlineNode, true);
        return;
    }
    if (!addUnderlineNode())
        return;
    // The lines are drawn afresh each time, so the previous ones have to go first.
    _underlineNode->clear();
    // The lines take the colour the glyphs show: the displayed colour, tinted by the text colour on the
    // labels whose glyphs take it (TTF and system font).
    Color3B rgb = _textSprite ? _textSprite->getDisplayedColor() : _displayedColor;
    if (_currentLabelType == LabelType::TTF || _currentLabelType == LabelType::STRING_TEXTURE)
    {
        // Multiplies two channels and rounds to the nearest value: 103 tinted by 200 is 20600 /
        // 255 = 80.8, which becomes 81 where plain division would give 80. Tinting by 255 leaves a
        // channel unchanged.
        const auto tint = [](std::uint8_t channel, std::uint8_t by)
        { return static_cast<std::uint8_t>((channel * by + 127) / 255); };
        rgb = Color3B(tint(rgb.r, _textColor.r), tint(rgb.g, _textColor.g), tint(rgb.b, _textColor.b));
    }
    const Color4B color(rgb.r, rgb.g, rgb.b, 255);
    for (const LabelLayout::Line& line : _underlines)
    {
        // The stored line runs through the middle of the stroke, so it is widened by half its
        // thickness on each side: thickness 2 at y 10 covers 9 to 11.
        const float half = line.thickness / 2.f;
        const Vec2 corners[4] = {Vec2(line.from.x, line.from.y - half), Vec2(line.to.x, line.to.y - half),
                                 Vec2(line.to.x, line.to.y + half), Vec2(line.from.x, line.from.y + half)};
        _underlineNode->drawPolygon(corners, 4, color, 0.f, color);
    }
}

// ---- Visiting and drawing ----------------------------------------------------------------------------

void Label::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    // An empty text still has to be visited when the label has children, since they are drawn from
    // here.
    if (!_visible || (_utf8Text.empty() && getChildrenCount() == 0))
        return;
    if (_systemFontDirty || _contentDirty)
    {
        // Text that was shrunk to fit starts again from its original size, so that a shorter text
        // can grow back. With an original size of 24 and a rendered size of 18, the difference of
        // 6 triggers the reset.
        if (_overflow == Overflow::SHRINK && _originalFontSize - getRenderingFontSize() >= 1.f)
            scaleFontSize(_originalFontSize);
        updateContent();
    }
    if (_drawingDirty)
        updateDrawing();
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!_utf8Text.empty() && _shadowEnabled)
    {
        // The node's transform with the offset added to its position.
        Mat4 offset;
        Mat4::createTranslation(_shadowOffset.width, _shadowOffset.height, 0.f, &offset);
        // The offset stands between the parent's and the node's transforms, so the node's own
        // scale and rotation do not affect it: a label scaled by 2 with an offset of 3 still has
        // its shadow 3 units away in the parent's space.
        _shadowTransform = parentTransform * offset * getNodeToParentTransform();
    }
    const bool visible = isVisitableByVisitingCamera();
    // Children and the text sprite are visited even if the label itself is not for this camera.
    // The return comes before the push below, so the matrix stack remains balanced.
    if (_children.empty() && !_textSprite && !visible)
        return;

    _director->pushModelView(_modelViewTransform);
    const auto drawSelf = [&]
    {
        if (_textSprite)
        {
            // Visited before the text so that the shadow lies behind it.
            if (_shadowNode)
                _shadowNode->visit(renderer, _modelViewTransform, flags);
            _textSprite->visit(renderer, _modelViewTransform, flags);
        }
        else if (visible && !_utf8Text.empty())
            draw(renderer, _modelViewTransform, flags);
    };
    if (_children.empty())
        drawSelf();
    else
    {
        // The split below relies on sorted children: those with negative local order are visited
        // before the text, and the shared index lets the second loop go on with the rest after it.
        sortAllChildren();
        std::size_t i = 0;
        for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i)
            _children[i]->visit(renderer, _modelViewTransform, flags);
        drawSelf();
        for (; i < _children.size(); ++i)
            _children[i]->visit(renderer, _modelViewTransform, flags);
    }
    _director->popModelView();
}

void Label::draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags)
{
    if (_drawingDirty)
        updateDrawing();
    if (_batchNodes.empty() || _lengthOfString < 1 || renderer == nullptr)
        return;
    const Camera* visiting = Camera::getVisitingCamera();
    // Without a visiting camera the label counts as visible. Under the default camera the last
    // result is reused until the label's transform or the camera changes; other cameras test each
    // time, as _insideBounds holds one answer only.
    if (visiting == nullptr)
        _insideBounds = true;
    else if (visiting != Camera::getDefaultCamera() || (flags & FLAGS_TRANSFORM_DIRTY) != 0 ||
             visiting->isViewProjectionUpdated())
        _insideBounds = renderer->checkVisibility(transform, _contentSize);
    if (!_insideBounds)
        return;

    // Commands follow the pages; the program follows the effect.
    if (_batchCommands.size() != _batchNodes.size() || chooseProgramType() != _programType ||
        !getProgramState())
    {
        // Resizing adds empty slots, and only those are filled, so commands of existing pages keep
        // their buffers. updateShaderProgram then gives all of them a program.
        _batchCommands.resize(_batchNodes.size());
        for (std::unique_ptr<BatchCommand>& batch : _batchCommands)
            if (!batch)
                batch = std::make_unique<BatchCommand>();
        updateShaderProgram();
    }
    backend::ProgramState* state = getProgramState();
    if (state == nullptr)
        return;
    // Moves made by the caller since the last frame enter the page quads here, before these are
    // handed to the renderer.
    for (auto& [index, letter] : _letters)
        letter->updateTransform();
    // Runs after the program is settled, and before the quads are uploaded because it may repaint
    // them.
    updateBlendState();

    const Mat4& projection = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // One page of a bitmap or character-map font without shadow: one quad command. Several pages take
    // the commands of each page, so none is left out.
    const bool quadPath =
        (_currentLabelType == LabelType::BMFONT || _currentLabelType == LabelType::CHARMAP) &&
        !_shadowEnabled && _batchNodes.size() == 1;
    if (quadPath)
    {
        TextureAtlas* atlas = _batchNodes[0]->getTextureAtlas();
        if (atlas->getTotalQuads() == 0)
            return;
        backend::TextureBackend* texture = _batchNodes[0]->getTexture()->getBackendTexture();
        // Only the projection goes into the uniform here, since the quad command receives the
        // label's transform separately. The custom commands below take the product of both.
        state->setUniform(_mvpLocation, projection.m, sizeof(projection.m));
        state->setTextureForLocation(_textureLocation, 0, texture);
        const BlendFunc blend{_quadCommand.getPipelineDescriptor().blendDescriptor.sourceRGBBlendFactor,
                              backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
        _quadCommand.init(_globalZOrder, texture, blend, atlas->getQuads(),
                          static_cast<std::uint32_t>(atlas->getTotalQuads()), transform, flags);
        renderer->addCommand(&_quadCommand);
        return;
    }

    const Mat4 mvp = projection * transform;
    // Counts the pages that have quads, so command sets are used without gaps. It cannot pass the
    // number of pages, which is the size of _batchCommands.
    std::size_t used = 0;
    for (const RefPtr<SpriteBatchNode>& batch : _batchNodes)
    {
        TextureAtlas* atlas = batch->getTextureAtlas();
        if (atlas->getTotalQuads() == 0)
            continue;
        BatchCommand& commands = *_batchCommands[used++];
        backend::TextureBackend* texture = batch->getTexture()->getBackendTexture();
        for (CustomCommand* command :
             {&commands.textCommand, &commands.outLineCommand, &commands.shadowCommand})
        {
            // A common starting value for all three passes. It has to precede
            // updateEffectUniforms, which replaces the text colour with the shadow colour in the
            // shadow's command where the effect needs it.
            setCommandUniform(*command, _textColorLocation, &_textColorF, sizeof(_textColorF));
            command->getPipelineDescriptor().programState->setTextureForLocation(_textureLocation, 0,
                                                                                 texture);
        }
        // The shadow command is left out because its matrix comes from _shadowTransform, in
        // updateEffectUniforms.
        setCommandUniform(commands.textCommand, _mvpLocation, mvp.m, sizeof(mvp.m));
        setCommandUniform(commands.outLineCommand, _mvpLocation, mvp.m, sizeof(mvp.m));
        updateEffectUniforms(commands, atlas, renderer);
        // Where the quads land, for a screen that draws only what changed.
        const auto* vertices = reinterpret_cast<const TexturedVertex*>(atlas->getQuads());
        // The quad array is read as a flat list of vertices, four per quad.
        const auto count = static_cast<std::uint32_t>(atlas->getTotalQuads() * 4);
        const std::array<float, 4> box = clipBoxOf(mvp, vertices, sizeof(TexturedVertex), count);
        commands.textCommand.setDrawnBox(box);
        commands.outLineCommand.setDrawnBox(box);
        if (_shadowEnabled)
            commands.shadowCommand.setDrawnBox(
                clipBoxOf(projection * _shadowTransform, vertices, sizeof(TexturedVertex), count));
    }
}

// Writes to the command's own program state, and does nothing if it has none.
void Label::setCommandUniform(CustomCommand& command, const backend::UniformLocation& location,
                              const void* data, std::size_t size)
{
    if (backend::ProgramState* state = command.getPipelineDescriptor().programState)
        state->setUniform(location, data, size);
}

// Copies a page's quads and indices into the command's own buffers, so later changes to the atlas
// do not reach a command already filled.
void Label::updateBuffer(TextureAtlas* textureAtlas, CustomCommand& command)
{
    const std::size_t count = textureAtlas->getTotalQuads();
    // Capacity is counted in quads. Buffers are created anew only when the page outgrows them; a
    // shorter text reuses them and draws fewer indices.
    if (count > command.getVertexCapacity())
    {
        command.createVertexBuffer(sizeof(TexturedQuad), count, backend::BufferUsage::DYNAMIC);
        // Two triangles take 6 indices, so 10 quads need 60 indices or 120 bytes. With 16-bit
        // indices and 4 vertices per quad, one page can address 16384 quads.
        command.createIndexBuffer(backend::IndexFormat::U_SHORT, count * 6, backend::BufferUsage::DYNAMIC);
    }
    command.updateVertexBuffer(textureAtlas->getQuads(), count * sizeof(TexturedQuad));
    command.updateIndexBuffer(textureAtlas->getIndices(), count * 6 * sizeof(std::uint16_t));
    command.setIndexDrawInfo(0, count * 6);
}

// Fills and queues a page's commands in the order shadow, outline, text, so that each lies over
// the one before it.
void Label::updateEffectUniforms(BatchCommand& batch, TextureAtlas* textureAtlas, Renderer* renderer)
{
    // Uploaded first, while the quads still have the text's colours; the shadow branch below
    // repaints them for a time.
    updateBuffer(textureAtlas, batch.textCommand);
    if (_shadowEnabled)
    {
        const Mat4& projection = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        const Mat4 shadowMvp = projection * _shadowTransform;
        setCommandUniform(batch.shadowCommand, _mvpLocation, shadowMvp.m, sizeof(shadowMvp.m));
    }
    const auto add = [&](CustomCommand& command)
    {
        command.init(_globalZOrder);
        renderer->addCommand(&command);
    };
    if (_currentLabelType == LabelType::BMFONT || _currentLabelType == LabelType::CHARMAP)
    {
        if (_shadowEnabled)
        {
            // The quads in the shadow's colour and opacity for the shadow's upload only.
            const std::uint8_t opacity = _displayedOpacity;
            const Color3B color = _displayedColor;
            // The shadow fades with the label: a shadow alpha of 0.5 at a displayed opacity of 200
            // gives 100.
            _displayedOpacity = static_cast<std::uint8_t>(_shadowColor4F.a * static_cast<float>(opacity));
            _displayedColor = _shadowColor3B;
            updateColor();
            updateBuffer(textureAtlas, batch.shadowCommand);
            add(batch.shadowCommand);
            // The quads are shared by both passes, so the displayed values are put back and the
            // page repainted before anything else reads them.
            _displayedOpacity = opacity;
            _displayedColor = color;
            updateColor();
        }
    }
    else
    {
        // For these labels the shadow uses the same quads as the text, and its colour comes from
        // uniforms, so no repainting is needed.
        if (_shadowEnabled)
            updateBuffer(textureAtlas, batch.shadowCommand);
        switch (_currLabelEffect)
        {
        case LabelEffect::NORMAL:
            if (_shadowEnabled)
            {
                // Replaces the text colour set in draw, in the shadow's own state only.
                setCommandUniform(batch.shadowCommand, _textColorLocation, &_shadowColor4F,
                                  sizeof(_shadowColor4F));
                add(batch.shadowCommand);
            }
            break;
        case LabelEffect::GLOW:
            if (_shadowEnabled)
            {
                setCommandUniform(batch.shadowCommand, _textColorLocation, &_shadowColor4F,
                                  sizeof(_shadowColor4F));
                // The glow program has two colours, and both are set to the shadow's so that the
                // glow's colour does not appear in the shadow.
                setCommandUniform(batch.shadowCommand, _effectColorLocation, &_shadowColor4F,
                                  sizeof(_shadowColor4F));
                add(batch.shadowCommand);
            }
            setCommandUniform(batch.textCommand, _effectColorLocation, &_effectColorF, sizeof(_effectColorF));
            break;
        case LabelEffect::OUTLINE:
            if (_shadowEnabled)
            {
                setCommandUniform(batch.shadowCommand, _effectColorLocation, &_shadowColor4F,
                                  sizeof(_shadowColor4F));
                // Shadow, outline and text run the same program here, and the effect type selects
                // the pass. Each command needs its own value, which it keeps thanks to its cloned
                // state.
                setCommandUniform(batch.shadowCommand, _effectTypeLocation, &kEffectShadow,
                                  sizeof(kEffectShadow));
                add(batch.shadowCommand);
            }
            updateBuffer(textureAtlas, batch.outLineCommand);
            setCommandUniform(batch.outLineCommand, _effectColorLocation, &_effectColorF,
                              sizeof(_effectColorF));
            setCommandUniform(batch.outLineCommand, _effectTypeLocation, &kEffectOutline,
                              sizeof(kEffectOutline));
            add(batch.outLineCommand);
            setCommandUniform(batch.textCommand, _effectColorLocation, &_effectColorF, sizeof(_effectColorF));
            setCommandUniform(batch.textCommand, _effectTypeLocation, &kEffectText, sizeof(kEffectText));
            break;
        default:
            break;
        }
    }
    // Queued last in every case, so the text covers its shadow and outline.
    add(batch.textCommand);
}

// ---- Node overrides ----------------------------------------------------------------------------------

void Label::setCameraMask(unsigned short mask, bool applyChildren)
{
    Node::setCameraMask(mask, applyChildren);
    // The system-font sprites are not in the child list, so applyChildren does not reach them and
    // the mask is passed on by hand.
    if (_textSprite)
        _textSprite->setCameraMask(mask, applyChildren);
    if (_shadowNode)
        _shadowNode->setCameraMask(mask, applyChildren);
}

void Label::setGlobalZOrder(float globalZOrder)
{
    Node::setGlobalZOrder(globalZOrder);
    if (_textSprite)
    {
        _textSprite->setGlobalZOrder(globalZOrder);
        if (_shadowNode)
            _shadowNode->setGlobalZOrder(globalZOrder);
    }
    // The underline is updated as well, so that it stays in the same global drawing layer as the
    // text.
    if (_underlineNode != nullptr)
        _underlineNode->setGlobalZOrder(globalZOrder);
}

void Label::updateDisplayedColor(const Color3B& parentColor)
{
    // The base call comes first because it works out _displayedColor, which is then passed on.
    Node::updateDisplayedColor(parentColor);
    if (_textSprite)
    {
        _textSprite->updateDisplayedColor(_displayedColor);
        if (_shadowNode)
            _shadowNode->updateDisplayedColor(_displayedColor);
    }
    // Each letter writes its colour into its own quad of the page, combining the label's colour
    // with the one set on the letter.
    for (auto& [index, letter] : _letters)
        letter->updateDisplayedColor(_displayedColor);
    if (_underlineNode != nullptr)
        _contentDirty = true; // the lines are drawn again in the new colour
}

void Label::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    if (_textSprite)
    {
        _textSprite->updateDisplayedOpacity(_displayedOpacity);
        if (_shadowNode)
            _shadowNode->updateDisplayedOpacity(_displayedOpacity);
    }
    // Letters receive the opacity one by one, so that a hidden letter can keep its quad at 0 while
    // the others follow the label.
    for (auto& [index, letter] : _letters)
        letter->updateDisplayedOpacity(_displayedOpacity);
}

} // namespace kiln
