/*
 * Packs the quads of many child systems end to end into one texture atlas and hands them to the
 * renderer as a single quad command. A new child is checked, then entered in the node's child
 * list, then given a run by packRuns, and gets its batch pointer only when that has worked. _runs
 * records where the last packing put each system, and the next packing reads the old quads from
 * there. A system that leaves is detached and loses its run before the base class lets go of it.
 */
#include "engine/2d/ParticleBatchNode.h"

#include <algorithm>
#include <new>

#include "engine/2d/ParticleSystem.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/backend/ProgramStateRegistry.h"

namespace
{
constexpr kiln::Logger logger{"PARTICLE"};
} // namespace

namespace kiln
{

// ---- Creation -------------------------------------------------------------------------------------------

ParticleBatchNode::ParticleBatchNode()
{
    _programState =
        RefPtr<backend::ProgramState>::adopt(backend::ProgramStateRegistry::getInstance()->newProgramState(
            backend::ProgramType::POSITION_TEXTURE_COLOR, 0));
    if (_programState)
        _mvpMatrixLocation = _programState->getUniformLocation("u_MVPMatrix");
    _quadCommand.getPipelineDescriptor().programState = _programState.get();
}

// Runs while the child list still exists, since Node is torn down after this body. Clearing the
// pointer also sets the system's run to zero length, so its batchQuads returns null from then on.
ParticleBatchNode::~ParticleBatchNode()
{
    // A system that outlives the batch draws itself again.
    for (Node* child : _children)
        if (auto* system = dynamic_cast<ParticleSystem*>(child))
            system->setBatchNode(nullptr);
}

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, std::size_t capacity)
{
    // The constructor cannot report failure, so the work that can fail sits in initWithTexture.
    // Until autorelease is called this function owns the object and has to delete a failed one
    // itself.
    auto* batch = new ParticleBatchNode();
    if (!batch->initWithTexture(texture, capacity))
    {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool ParticleBatchNode::initWithTexture(Texture2D* texture, std::size_t capacity)
{
    KILN_CHECK_RETURN(texture != nullptr, false, logger, "a particle batch needs a texture");
    _textureAtlas = RefPtr<TextureAtlas>::adopt(new TextureAtlas());
    if (!_textureAtlas->init(texture, std::clamp<std::size_t>(capacity, 1, TextureAtlas::kMaxCapacity)))
    {
        _textureAtlas = nullptr;
        return false;
    }
    // Has to follow the creation of the atlas, because setTexture does nothing without one.
    setTexture(texture);
    return true;
}

std::string ParticleBatchNode::getDescription() const
{
    return StringUtils::format("<ParticleBatchNode | Tag = %d, Systems = %d>", _tag,
                               static_cast<int>(_children.size()));
}

// ---- Texture ------------------------------------------------------------------------------------------

Texture2D* ParticleBatchNode::getTexture() const
{
    return _textureAtlas ? _textureAtlas->getTexture() : nullptr;
}

void ParticleBatchNode::setTexture(Texture2D* texture)
{
    if (!_textureAtlas || texture == nullptr)
        return;
    _textureAtlas->setTexture(texture);
    if (_programState)
        _programState->setTexture(texture->getBackendTexture());
    // Overwrites a pair given through setBlendFunc, so a caller who wants another pair sets it
    // after the texture.
    _blendFunc = blendFuncForAlpha(texture->hasPremultipliedAlpha());
    for (Node* child : _children)
        if (auto* system = dynamic_cast<ParticleSystem*>(child))
            system->setTexture(texture);
}

// ---- Children -----------------------------------------------------------------------------------------

ParticleSystem* ParticleBatchNode::acceptedSystem(Node* child)
{
    if (child == nullptr || !_textureAtlas)
        return nullptr;
    auto* system = dynamic_cast<ParticleSystem*>(child);
    KILN_CHECK_RETURN(system != nullptr, nullptr, logger, "a particle batch only takes particle systems");
    KILN_CHECK_RETURN(system->getBatchNode() == nullptr, nullptr, logger,
                      "the particle system is in a batch already");
    Texture2D* own = system->getTexture();
    // Device textures are compared, not Texture2D objects, so two wrappers of one device texture
    // count as equal.
    KILN_CHECK_RETURN(own == nullptr || own->getBackendTexture() == getTexture()->getBackendTexture(),
                      nullptr, logger, "a particle system joins a batch of the same texture only");
    // Adds the newcomer to the runs of the last packing: 150 joining runs of 200 and 300 asks for
    // 650. A negative total counts as 0.
    std::size_t total = static_cast<std::size_t>(std::max(system->getTotalParticles(), 0));
    for (const Run& run : _runs)
        total += run.count;
    KILN_CHECK_RETURN(total <= TextureAtlas::kMaxCapacity, nullptr, logger,
                      "a particle batch holds at most {} quads, {} asked for", TextureAtlas::kMaxCapacity,
                      total);
    return system;
}

// Second half of adding, called once the system is in the child list, because packRuns finds its
// systems there.
void ParticleBatchNode::joined(ParticleSystem* system)
{
    if (system->getTexture() == nullptr)
        system->setTexture(getTexture());
    if (!packRuns(nullptr))
    {
        logger.warning("no room for the particle system in its batch");
        // The base version is enough here: the system has no batch pointer yet, and the override
        // would pack a second time. The removal may destroy the system, so it is not touched
        // afterwards.
        Node::removeChild(system, true);
        return;
    }
    // Attaching numbers the system's slots and leaves alone the run that packRuns has just given
    // it.
    system->setBatchNode(this);
}

void ParticleBatchNode::addChild(Node* child)
{
    if (child != nullptr)
        addChild(child, child->getLocalZOrder(), child->getName());
}

void ParticleBatchNode::addChild(Node* child, int localZOrder)
{
    if (child != nullptr)
        addChild(child, localZOrder, child->getName());
}

void ParticleBatchNode::addChild(Node* child, int localZOrder, int tag)
{
    if (ParticleSystem* system = acceptedSystem(child))
    {
        Node::addChild(system, localZOrder, tag);
        joined(system);
    }
}

void ParticleBatchNode::addChild(Node* child, int localZOrder, std::string_view name)
{
    if (ParticleSystem* system = acceptedSystem(child))
    {
        const std::string ownName(name); // the child's own name may be the view
        Node::addChild(system, localZOrder, ownName);
        joined(system);
    }
}

void ParticleBatchNode::removeChild(Node* child, bool cleanup)
{
    if (child == nullptr || !_children.contains(child))
        return;
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (system == nullptr)
    {
        Node::removeChild(child, cleanup);
        return;
    }
    // The system takes its quads back before it may be destroyed by the removal.
    system->setBatchNode(nullptr);
    // The system is still in the child list, so it is named as the one to skip. With runs of 100
    // and 200 quads, removing the first moves the second from start 100 to 0.
    if (!packRuns(system))
        logger.warning("the particle batch could not be packed after a removal");
    Node::removeChild(child, cleanup);
}

void ParticleBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // Detaching comes before the base call, which empties the list this loop walks. Dropping the
    // runs at once saves a packing per child.
    for (Node* child : _children)
        if (auto* system = dynamic_cast<ParticleSystem*>(child))
            system->setBatchNode(nullptr);
    _runs.clear();
    if (_textureAtlas)
        _textureAtlas->removeAllQuads();
    Node::removeAllChildrenWithCleanup(cleanup);
}

void ParticleBatchNode::reorderChild(Node* child, int localZOrder)
{
    if (child == nullptr || !_children.contains(child))
        return;
    Node::reorderChild(child, localZOrder);
    if (!packRuns(nullptr))
        logger.warning("the particle batch could not be packed after a reorder");
}

bool ParticleBatchNode::updateAllAtlasIndexes()
{
    return packRuns(nullptr);
}

bool ParticleBatchNode::packRuns(const ParticleSystem* leaving)
{
    if (!_textureAtlas)
        return false;
    // Child order is both drawing order and atlas order, so sorting comes before the starts are
    // summed: systems of 100 and 50 get starts 0 and 100.
    sortAllChildren();
    std::vector<Run> runs;
    runs.reserve(_children.size());
    std::size_t total = 0;
    for (Node* child : _children)
    {
        auto* system = dynamic_cast<ParticleSystem*>(child);
        if (system == nullptr || system == leaving)
            continue;
        const auto count = static_cast<std::size_t>(std::max(system->getTotalParticles(), 0));
        runs.push_back({system, total, count});
        total += count;
    }
    KILN_CHECK_RETURN(total <= TextureAtlas::kMaxCapacity, false, logger,
                      "a particle batch holds at most {} quads, {} asked for", TextureAtlas::kMaxCapacity,
                      total);

    // Each system keeps what it had (up to its new length); new room is zero until the system writes it.
    std::vector<TexturedQuad> packed;
    try
    {
        // Runs can swap places, so copying within the atlas could overwrite quads not yet moved;
        // everything goes through this buffer.
        packed.assign(total, TexturedQuad{});
    }
    catch (const std::bad_alloc&)
    {
        logger.warning("no memory to pack {} particle quads", total);
        return false;
    }
    TexturedQuad* quads = _textureAtlas->getQuads();
    for (const Run& run : runs)
    {
        const auto old =
            std::find_if(_runs.begin(), _runs.end(), [&](const Run& r) { return r.system == run.system; });
        // A system that grew from 100 to 150 keeps its 100 quads and gets 50 zero ones; one that
        // shrank to 60 keeps the first 60. A newcomer has no old run and starts at zero.
        if (old != _runs.end())
            std::copy_n(quads + old->start, std::min(old->count, run.count),
                        packed.begin() + static_cast<std::ptrdiff_t>(run.start));
    }
    if (total > _textureAtlas->getCapacity())
    {
        // Grows by a third plus one, or straight to the total if that is more, so repeated joins
        // do not resize each time: capacity 300 and total 301 give 401.
        const std::size_t grown =
            std::min(TextureAtlas::kMaxCapacity, std::max(total, _textureAtlas->getCapacity() * 4 / 3 + 1));
        if (!_textureAtlas->resizeCapacity(grown))
        {
            // The atlas lost its quads: no system may write into it until the next packing.
            for (const Run& run : _runs)
                run.system->setAtlasRun(0, 0);
            _runs.clear();
            return false;
        }
        // The resize may have moved the buffer.
        quads = _textureAtlas->getQuads();
    }
    std::copy(packed.begin(), packed.end(), quads);
    // The copy went through a bare pointer, which counts nothing, so the count is brought to zero
    // and then raised to the total.
    _textureAtlas->removeAllQuads();
    _textureAtlas->growTotalQuads(total);
    for (const Run& run : runs)
        run.system->setAtlasRun(static_cast<int>(run.start), static_cast<int>(run.count));
    _runs = std::move(runs);
    return true;
}

void ParticleBatchNode::disableParticle(std::size_t quadIndex)
{
    // The index counts from the start of the atlas, not of a run. Four corners at one x and y
    // enclose no area; colours and texture coordinates stay.
    if (!_textureAtlas || quadIndex >= _textureAtlas->getCapacity())
        return;
    TexturedQuad& quad = _textureAtlas->getQuads()[quadIndex];
    for (TexturedVertex* vertex : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
        vertex->vertices.x = vertex->vertices.y = 0.0f;
}

// ---- Drawing ------------------------------------------------------------------------------------------

void ParticleBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    // The systems are not visited: their quads are drawn here, in the batch's space.
    if (!_visible)
        return;
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!isVisitableByVisitingCamera())
        return;
    _director->pushModelView(_modelViewTransform);
    draw(renderer, _modelViewTransform, flags);
    _director->popModelView();
}

void ParticleBatchNode::draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags)
{
    if (renderer == nullptr || !_textureAtlas || _textureAtlas->getTotalQuads() == 0)
        return;
    if (_programState && _mvpMatrixLocation.isValid())
    {
        const Mat4& projection = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        _programState->setUniform(_mvpMatrixLocation, projection.m, sizeof(projection.m));
    }
    // Set up anew for each draw, because packing can change the quad pointer and the count.
    _quadCommand.init(_globalZOrder, getTexture()->getBackendTexture(), _blendFunc, _textureAtlas->getQuads(),
                      static_cast<std::uint32_t>(_textureAtlas->getTotalQuads()), transform, flags);
    renderer->addCommand(&_quadCommand);
}

} // namespace kiln
