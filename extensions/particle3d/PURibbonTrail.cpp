/*
 * Draws ribbons behind live particles. A trail holds rings of chain elements; each tracked node
 * occupies one ring, whose head follows the node while older elements stay where they were laid.
 * The render owns one trail and a pool of visual data, each entry with a helper node. render()
 * gives entries to active records and moves their nodes, updateRender() advances the rings from
 * those nodes, and expiry hands a ring back. prepare() has to come first, and destroyAll() makes
 * the records forget their visual data before it is freed.
 */
#include "extensions/particle3d/PURibbonTrail.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"

namespace kiln
{

namespace
{

const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

Vec4 clampedColour(const Vec4& colour)
{
    return {std::clamp(colour.x, 0.0f, 1.0f), std::clamp(colour.y, 0.0f, 1.0f),
            std::clamp(colour.z, 0.0f, 1.0f), std::clamp(colour.w, 0.0f, 1.0f)};
}

} // namespace

// ---- Trail ----------------------------------------------------------------------------------------------

PURibbonTrail::PURibbonTrail(const std::string& texFile, std::size_t maxElements, std::size_t numberOfChains,
                             bool useTextureCoords, bool useColours)
    : PUBillboardChain(texFile, maxElements, 0, useTextureCoords, useColours, true)
{
    // The base starts with no chains, so the setNumberOfChains call below sees every chain as new
    // and fills the free list and the per-chain colours and widths.
    _elemLength = _trailLength / static_cast<float>(_maxElementsPerChain);
    _squaredElemLength = _elemLength * _elemLength;
    setNumberOfChains(numberOfChains);
    setTextureCoordDirection(TCD_V);
}

PURibbonTrail::~PURibbonTrail() = default;

// Ignores a null node, one already tracked, and any node when no chain is free. _nodeList and
// _nodeToChainSegment are parallel lists and _nodeToSegMap repeats the pairing for lookup, so the
// three have to change together.
void PURibbonTrail::addNode(Node* node)
{
    if (node == nullptr || _freeChains.empty() || _nodeToSegMap.count(node) != 0)
        return;
    const std::size_t chainIndex = _freeChains.back();
    _freeChains.pop_back();
    _nodeToChainSegment.push_back(chainIndex);
    _nodeToSegMap[node] = chainIndex;
    resetTrail(chainIndex, node);
    _nodeList.push_back(node);
}

void PURibbonTrail::removeNode(Node* node)
{
    const auto it = std::find(_nodeList.begin(), _nodeList.end(), node);
    if (it == _nodeList.end())
        return;
    const auto position = static_cast<std::size_t>(it - _nodeList.begin());
    const std::size_t chainIndex = _nodeToChainSegment[position];
    // This has to be the base version: the clearChain of this class would find the node still
    // listed and start its trail again.
    PUBillboardChain::clearChain(chainIndex);
    _freeChains.push_back(chainIndex);
    _nodeList.erase(it);
    _nodeToChainSegment.erase(_nodeToChainSegment.begin() + static_cast<std::ptrdiff_t>(position));
    _nodeToSegMap.erase(node);
}

std::size_t PURibbonTrail::getChainIndexForNode(const Node* node) const
{
    const auto it = _nodeToSegMap.find(node);
    return it != _nodeToSegMap.end() ? it->second : SEGMENT_EMPTY;
}

void PURibbonTrail::setTrailLength(float length)
{
    _trailLength = length;
    // The length is shared out over the ring: 400 over 20 elements gives steps of 20, and the
    // square, 400, is what updateTrail compares with squared distances.
    _elemLength = _trailLength / static_cast<float>(_maxElementsPerChain);
    _squaredElemLength = _elemLength * _elemLength;
}

void PURibbonTrail::setInitialColour(std::size_t chainIndex, const Vec4& colour)
{
    setInitialColour(chainIndex, colour.x, colour.y, colour.z, colour.w);
}

void PURibbonTrail::setInitialColour(std::size_t chainIndex, float r, float g, float b, float a)
{
    // An index out of range is ignored. Only elements laid from now on take the colour; those
    // already in the ring keep theirs.
    if (chainIndex < _initialColour.size())
        _initialColour[chainIndex] = Vec4(r, g, b, a);
}

const Vec4& PURibbonTrail::getInitialColour(std::size_t chainIndex) const
{
    return chainIndex < _initialColour.size() ? _initialColour[chainIndex] : kWhite;
}

void PURibbonTrail::setColourChange(std::size_t chainIndex, const Vec4& valuePerSecond)
{
    setColourChange(chainIndex, valuePerSecond.x, valuePerSecond.y, valuePerSecond.z, valuePerSecond.w);
}

void PURibbonTrail::setColourChange(std::size_t chainIndex, float r, float g, float b, float a)
{
    if (chainIndex >= _deltaColour.size())
        return;
    _deltaColour[chainIndex] = Vec4(r, g, b, a);
    updateFadingNeeded();
}

const Vec4& PURibbonTrail::getColourChange(std::size_t chainIndex) const
{
    static const Vec4 none;
    return chainIndex < _deltaColour.size() ? _deltaColour[chainIndex] : none;
}

void PURibbonTrail::setInitialWidth(std::size_t chainIndex, float width)
{
    if (chainIndex < _initialWidth.size())
        _initialWidth[chainIndex] = width;
}

float PURibbonTrail::getInitialWidth(std::size_t chainIndex) const
{
    return chainIndex < _initialWidth.size() ? _initialWidth[chainIndex] : 0.0f;
}

void PURibbonTrail::setWidthChange(std::size_t chainIndex, float widthDeltaPerSecond)
{
    if (chainIndex >= _deltaWidth.size())
        return;
    _deltaWidth[chainIndex] = widthDeltaPerSecond;
    updateFadingNeeded();
}

float PURibbonTrail::getWidthChange(std::size_t chainIndex) const
{
    return chainIndex < _deltaWidth.size() ? _deltaWidth[chainIndex] : 0.0f;
}

void PURibbonTrail::updateFadingNeeded()
{
    // One nonzero width or colour change on any chain turns the timed fade on. The loop reads
    // _chainCount entries, so setNumberOfChains has to resize the change arrays before it calls
    // this.
    _needTimeUpdate = false;
    for (std::size_t i = 0; i < _chainCount && !_needTimeUpdate; ++i)
    {
        const Vec4& colour = _deltaColour[i];
        _needTimeUpdate = _deltaWidth[i] != 0.0f || colour.x != 0.0f || colour.y != 0.0f ||
                          colour.z != 0.0f || colour.w != 0.0f;
    }
}

void PURibbonTrail::setMaxChainElements(std::size_t maxElements)
{
    // A new ring size means a new element length for the same trail length, and every tracked
    // trail restarts at its node, losing its shape.
    PUBillboardChain::setMaxChainElements(maxElements);
    _elemLength = _trailLength / static_cast<float>(_maxElementsPerChain);
    _squaredElemLength = _elemLength * _elemLength;
    resetAllTrails();
}

void PURibbonTrail::setNumberOfChains(std::size_t numChains)
{
    const std::size_t previous = _chainCount;
    PUBillboardChain::setNumberOfChains(numChains);
    _initialColour.resize(numChains, kWhite);
    _deltaColour.resize(numChains, Vec4());
    _initialWidth.resize(numChains, 10.0f);
    _deltaWidth.resize(numChains, 0.0f);
    if (numChains < previous)
    {
        _freeChains.erase(std::remove_if(_freeChains.begin(), _freeChains.end(),
                                         [numChains](std::size_t chain) { return chain >= numChains; }),
                          _freeChains.end());
        // Nodes on chains that no longer exist stop being tracked.
        for (std::size_t i = _nodeList.size(); i-- > 0;)
        {
            if (_nodeToChainSegment[i] < numChains)
                continue;
            // Walking backwards keeps the positions still to be visited valid while entries are
            // erased.
            _nodeToSegMap.erase(_nodeList[i]);
            _nodeList.erase(_nodeList.begin() + static_cast<std::ptrdiff_t>(i));
            _nodeToChainSegment.erase(_nodeToChainSegment.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    else
    {
        // New chains go in at the front and addNode takes from the back, so low numbers are used
        // first: growing from 0 to 3 gives the list 2, 1, 0, and the first node gets chain 0.
        for (std::size_t chain = previous; chain < numChains; ++chain)
            _freeChains.insert(_freeChains.begin(), chain);
    }
    updateFadingNeeded();
    resetAllTrails();
}

void PURibbonTrail::clearChain(std::size_t chainIndex)
{
    // A chain that still has a node does not stay empty: its trail starts over at the node's
    // present position.
    PUBillboardChain::clearChain(chainIndex);
    for (std::size_t i = 0; i < _nodeList.size(); ++i)
        if (_nodeToChainSegment[i] == chainIndex)
            resetTrail(chainIndex, _nodeList[i]);
}

void PURibbonTrail::resetAllTrails()
{
    for (std::size_t i = 0; i < _nodeList.size(); ++i)
        resetTrail(_nodeToChainSegment[i], _nodeList[i]);
}

Vec3 PURibbonTrail::positionOf(const Node* node) const
{
    // The node's own position is read as a world position and, with a parent set, brought into the
    // parent's space, where the elements are kept.
    Vec3 position = node->getPosition3D();
    if (_parentNode != nullptr)
        _parentNode->getWorldToNodeTransform().transformPoint(&position);
    return position;
}

void PURibbonTrail::resetTrail(std::size_t index, const Node* node)
{
    if (!hasChain(index) || node == nullptr)
        return;
    emptySegment(index);
    const Element element(positionOf(node), _initialWidth[index], 0.0f, _initialColour[index],
                          node->getRotationQuat());
    // Two equal elements are needed from the start, because updateTrail moves the head and
    // measures from the element after it.
    addChainElement(index, element);
    addChainElement(index, element);
}

void PURibbonTrail::update(float deltaTime)
{
    if (_needTimeUpdate)
    {
        if (_fadeTimer > 0.5f)
        {
            fade(deltaTime);
            _fadeTimer = 0.0f;
        }
        _fadeTimer += deltaTime;
    }
    for (std::size_t i = 0; i < _nodeList.size(); ++i)
        updateTrail(_nodeToChainSegment[i], _nodeList[i]);
}

void PURibbonTrail::updateTrail(std::size_t index, const Node* node)
{
    if (!hasChain(index) || node == nullptr || _chainSegmentList[index].head == SEGMENT_EMPTY)
        return;
    ChainSegment& segment = _chainSegmentList[index];
    // Without a usable element length the head just follows the node; a jump longer than the whole ring
    // is laid in at most one ring of steps, the last one stretched to the node.
    const bool stepping = _elemLength > 0.0f && std::isfinite(_elemLength);
    std::size_t steps = _maxElementsPerChain;
    const Vec3 newPosition = positionOf(node);
    bool done = false;
    // With steps of 20 and the node 50 from the element behind the head, the head is set at 20 and
    // a new head added at the node, 30 further on. The next pass sets that one at 40 and adds
    // another; the remaining 10 ends the loop.
    while (!done)
    {
        Element& headElement = elementAt(index, segment.head);
        const Element& nextElement = elementAt(index, (segment.head + 1) % _maxElementsPerChain);
        Vec3 diff = newPosition - nextElement.position;
        const float squaredLength = diff.lengthSquared();
        if (stepping && steps > 0 && squaredLength >= _squaredElemLength)
        {
            --steps;
            // Pulled back to exactly one element length from its neighbour, the old head becomes a
            // fixed point, and the new element takes over at the node.
            headElement.position = nextElement.position + diff * (_elemLength / std::sqrt(squaredLength));
            const Element newElement(newPosition, _initialWidth[index], 0.0f, _initialColour[index],
                                     node->getRotationQuat());
            const Vec3 placed = headElement.position;
            addChainElement(index, newElement);
            diff = newPosition - placed;
            done = diff.lengthSquared() <= _squaredElemLength;
        }
        else
        {
            headElement.position = newPosition;
            done = true;
        }

        // True when the ring is full. The last piece then shrinks as the head piece grows, which
        // keeps the ribbon's length steady: with steps of 20 and a head piece of 5, the tail is
        // set 15 from the element before it.
        if ((segment.tail + 1) % _maxElementsPerChain == segment.head)
        {
            Element& tailElement = elementAt(index, segment.tail);
            const std::size_t previous = segment.tail == 0 ? _maxElementsPerChain - 1 : segment.tail - 1;
            const Element& previousElement = elementAt(index, previous);
            const Vec3 tailVector = tailElement.position - previousElement.position;
            const float tailLength = tailVector.length();
            // When the two points coincide there is no direction to scale, and the division would
            // be by zero or nearly so.
            if (tailLength > 1e-06f)
                tailElement.position =
                    previousElement.position + tailVector * ((_elemLength - diff.length()) / tailLength);
        }
    }
    markVertices();
}

// Runs from the element after the head through the tail, so the head keeps its width and colour; a
// ring of one element is passed over. Changes are subtracted, so positive values fade: width 10
// with a change of 4 over 0.5 s becomes 8. Widths stop at 0 and colour parts stay within 0 to 1.
void PURibbonTrail::fade(float deltaTime)
{
    for (std::size_t c = 0; c < _chainSegmentList.size(); ++c)
    {
        const ChainSegment& segment = _chainSegmentList[c];
        if (segment.head == SEGMENT_EMPTY || segment.head == segment.tail)
            continue;
        std::size_t e = segment.head;
        do
        {
            e = (e + 1) % _maxElementsPerChain;
            Element& element = elementAt(c, e);
            element.width = std::max(element.width - deltaTime * _deltaWidth[c], 0.0f);
            element.colour = clampedColour(element.colour - _deltaColour[c] * deltaTime);
        } while (e != segment.tail);
    }
    markVertices();
}

// ---- Visual data ----------------------------------------------------------------------------------------

void PURibbonTrailVisualData::setVisible(bool isVisible)
{
    // Acts only on a change: render() asks for visible on every draw, and a node already added
    // must not be added again.
    if (trail == nullptr || isVisible == visible)
        return;
    if (isVisible)
        trail->addNode(node);
    else
        trail->removeNode(node);
    visible = isVisible;
}

// ---- Render ---------------------------------------------------------------------------------------------

PURibbonTrailRender::PURibbonTrailRender(std::string texFile) : _texFile(std::move(texFile))
{
    _autoRotate = false;
}

PURibbonTrailRender::~PURibbonTrailRender()
{
    destroyAll();
}

PURibbonTrailRender* PURibbonTrailRender::create(const std::string& texFile)
{
    return puAutoreleased(new PURibbonTrailRender(texFile));
}

void PURibbonTrailRender::setTrailLength(float trailLength)
{
    _trailLength = trailLength;
    _setLength = true;
}

void PURibbonTrailRender::setTrailWidth(float trailWidth)
{
    _trailWidth = trailWidth;
    _setWidth = true;
}

void PURibbonTrailRender::notifyRescaled(const Vec3& scale)
{
    PURender::notifyRescaled(scale);
    // Before prepare() there is no trail to resize; prepare() multiplies by _rendererScale itself.
    if (!_trail)
        return;
    _trail->setTrailLength(scale.y * _trailLength);
    for (std::size_t i = 0; i < _trail->getNumberOfChains(); ++i)
        _trail->setInitialWidth(i, scale.x * _trailWidth);
}

void PURibbonTrailRender::prepare()
{
    PUParticleSystem3D* system = _technique;
    if (system == nullptr || _trail)
        return;
    // Listening brings particleExpired, which frees chains, and listenerRemoved, which tells this
    // render that the system has let go of it.
    system->addListener(this);
    _listenedSystem = system;
    _quota = system->getParticleQuota();
    // The helper node is a sibling of the system, not its child, so the system's own transform
    // does not move it. Without a parent the method ends with no trail, and a later call tries
    // again.
    if (!_childNode && system->getParent() != nullptr)
    {
        _childNode = RefPtr<Node>(Node::create());
        system->getParent()->addChild(_childNode.get());
    }
    if (!_childNode)
        return;

    _trail = std::make_unique<PURibbonTrail>(_texFile, 20, 1, true, true);
    // The chains have to exist before the loop below, since the per-chain setters ignore an index
    // out of range.
    _trail->setNumberOfChains(_quota);
    _trail->setMaxChainElements(_maxChainElements);
    _trail->setTrailLength(_rendererScale.y * (_setLength ? _trailLength : system->getDefaultHeight()));
    _trail->setUseVertexColours(_useVertexColours);

    const float width = _rendererScale.x * (_setWidth ? _trailWidth : system->getDefaultWidth());
    // Only the chains the 16-bit indices draw get a trail; records beyond them get none.
    const std::size_t trails = _trail->getDrawnChainCount();
    for (std::size_t i = 0; i < trails; ++i)
    {
        Node* node = Node::create();
        _childNode->addChild(node);
        auto data =
            RefPtr<PURibbonTrailVisualData>::adopt(new PURibbonTrailVisualData(node, _trail.get(), i));
        // _visualData lists the entries still to be handed out; _allVisualData holds the
        // references that keep every entry alive, handed out or not.
        _visualData.push_back(data.get());
        _allVisualData.push_back(std::move(data));
        if (_randomInitialColour)
        {
            // Separate statements fix the order of the three draws, so a seeded source repeats the
            // same colours.
            const float r = PURandom::uniform();
            const float g = PURandom::uniform();
            const float b = PURandom::uniform();
            _trail->setInitialColour(i, r, g, b, 1.0f);
        }
        else
        {
            _trail->setInitialColour(i, _initialColour);
        }
        _trail->setColourChange(i, _colorChange);
        _trail->setInitialWidth(i, width);
    }
    _trail->setParentNode(_childNode.get());
    _trail->setDepthTest(_depthTest);
    _trail->setDepthWrite(_depthWrite);
}

void PURibbonTrailRender::unPrepare()
{
    if (_technique == nullptr || !_trail || !_childNode)
        return;
    destroyAll();
}

void PURibbonTrailRender::destroyAll()
{
    // Records still point at the visual data, so they are cleared before it is freed. Each part is
    // tested on its own, so this also works after a prepare() that stopped early, and a second
    // call finds nothing left to do.
    if (_listenedSystem != nullptr)
    {
        _listenedSystem->clearVisualData();
        _listenedSystem->removeListener(this);
    }
    _listenedSystem = nullptr;
    if (_trail)
        _trail->setParentNode(nullptr);
    _trail.reset();
    _visualData.clear();
    _allVisualData.clear();
    if (_childNode)
    {
        _childNode->removeAllChildren();
        _childNode->removeFromParentAndCleanup(true);
        _childNode = nullptr;
    }
}

void PURibbonTrailRender::listenerRemoved(PUParticleSystem3D* particleSystem)
{
    if (particleSystem == _listenedSystem)
    {
        // The records must forget the visual data now: once _listenedSystem is null, destroyAll()
        // no longer reaches them.
        particleSystem->clearVisualData();
        _listenedSystem = nullptr;
    }
}

void PURibbonTrailRender::particleExpired(PUParticleSystem3D*, PUParticle3D* particle)
{
    if (particle == nullptr || !_trail)
        return;
    // Only the chain is given back. The visual data stays on the record, and render() uses it
    // again if it is still there when the record is next active.
    if (auto* data = dynamic_cast<PURibbonTrailVisualData*>(particle->visualData))
        data->setVisible(false);
}

void PURibbonTrailRender::updateRender(PUParticle3D*, bool, float deltaTime)
{
    if (_trail)
        _trail->update(deltaTime);
}

void PURibbonTrailRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem)
{
    auto* system = dynamic_cast<PUParticleSystem3D*>(particleSystem);
    if (!_isVisible || !_trail || system == nullptr)
        return;
    const auto follow = [this](const ParticlePool& pool)
    {
        for (const auto& record : pool.getActiveDataList())
        {
            auto* particle = static_cast<PUParticle3D*>(record.get());
            auto* data = dynamic_cast<PURibbonTrailVisualData*>(particle->visualData);
            // A record gets an entry the first time it is seen without one; when the list is
            // empty, further records are skipped and have no ribbon.
            if (data == nullptr && !_visualData.empty())
            {
                data = _visualData.back();
                _visualData.pop_back();
                particle->visualData = data;
            }
            if (data == nullptr)
                continue;
            // The node has to be in place before setVisible(true), which starts a new trail at the
            // node's position; the other way round, the ribbon would begin where the node last
            // was.
            data->node->setPosition3D(particle->position);
            if (particle->isVisual() && particle->ownDimensions)
                _trail->setInitialWidth(data->chainIndex, particle->width);
            data->setVisible(true);
        }
    };
    const bool visualParticles = !system->getVisualPool().empty();
    if (visualParticles)
        follow(system->getVisualPool());
    // Emitted emitters and techniques are followed as particles too, and share the same supply of
    // visual data after the visual particles have taken theirs.
    for (const auto& [name, pool] : system->getEmittedEmitterParticlePool())
        follow(*pool);
    for (const auto& [name, pool] : system->getEmittedSystemParticlePool())
        follow(*pool);
    if (visualParticles || !system->getEmittedEmitterParticlePool().empty() ||
        !system->getEmittedSystemParticlePool().empty())
        _trail->render(renderer, transform, system);
}

PURender* PURibbonTrailRender::clone()
{
    // Settings only: the trail, helper nodes and visual data stay with this render, and the copy
    // makes its own when it is prepared.
    PURibbonTrailRender* render = create(_texFile);
    copyAttributesTo(render);
    render->_useVertexColours = _useVertexColours;
    render->_maxChainElements = _maxChainElements;
    render->_trailLength = _trailLength;
    render->_trailWidth = _trailWidth;
    render->_setLength = true;
    render->_setWidth = true;
    render->_randomInitialColour = _randomInitialColour;
    render->_initialColour = _initialColour;
    render->_colorChange = _colorChange;
    return render;
}

} // namespace kiln
