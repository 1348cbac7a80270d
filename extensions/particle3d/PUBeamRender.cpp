/*
 * Draws a wavering beam from the particle system's position to each visible particle that holds a
 * chain. Preparing builds one billboard chain set and a pool of visual data, one entry per
 * drawable chain. Emission lends an entry to a particle and expiry returns it; in between,
 * updateRender moves the beam's inner points and render threads a spline through them into the
 * chain. Particles hold plain pointers to these entries, so teardown has to clear them before the
 * entries are freed.
 */
#include "extensions/particle3d/PUBeamRender.h"

#include <algorithm>
#include <utility>

#include "extensions/particle3d/PUDynamicAttribute.h"
#include "extensions/particle3d/PUMath.h"
#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"

namespace kiln
{

void PUParticle3DBeamVisualData::setVisible(bool visible, float width)
{
    // Without a chain there is nothing to show or hide.
    if (chain == nullptr)
        return;
    // Hiding sets the width to zero and leaves the elements in the chain, so the same chain can be
    // shown again without being rebuilt. The width argument is ignored when hiding.
    const float shown = visible ? width : 0.0f;
    for (std::size_t i = 0; i < chain->getMaxChainElements(); ++i)
    {
        PUBillboardChain::Element element = chain->getChainElement(chainIndex, i);
        element.width = shown;
        chain->updateChainElement(chainIndex, i, element);
    }
}

PUBeamRender::PUBeamRender(std::string texFile) : _texFile(std::move(texFile))
{
    _autoRotate = true;
}

PUBeamRender::~PUBeamRender()
{
    // Calls destroyAll directly because unPrepare does nothing once the technique is null.
    destroyAll();
}

PUBeamRender* PUBeamRender::create(const std::string& texFile)
{
    return puAutoreleased(new PUBeamRender(texFile));
}

void PUBeamRender::setUseVertexColours(bool useVertexColours)
{
    _useVertexColours = useVertexColours;
    if (_billboardChain)
    {
        // Colours and texture coordinates are switched as opposites, here and in prepare, so the
        // chain uses exactly one of them.
        _billboardChain->setUseVertexColours(useVertexColours);
        _billboardChain->setUseTextureCoords(!useVertexColours);
    }
}

void PUBeamRender::setNumberOfSegments(std::size_t numberOfSegments)
{
    // Clamped because the count indexes the point arrays in the visual data. Zero is allowed and
    // gives a spline with just its two end points.
    _numberOfSegments = std::min(numberOfSegments, PUParticle3DBeamVisualData::MAX_SEGMENTS);
}

PUParticle3DBeamVisualData* PUBeamRender::visualDataOf(const PUParticle3D* particle) const
{
    // Yields null both for a particle without visual data and for data of another type, so callers
    // need a single null test.
    return dynamic_cast<PUParticle3DBeamVisualData*>(particle->visualData);
}

void PUBeamRender::prepare()
{
    PUParticleSystem3D* system = _technique;
    // An existing chain means the work is done; going on would register the listener twice and
    // replace a chain the visual data point to.
    if (system == nullptr || _billboardChain)
        return;
    system->addListener(this);
    // Remembered separately from _technique so that teardown detaches from the system that was
    // really joined.
    _listenedSystem = system;
    _quota = system->getParticleQuota();

    _billboardChain = std::make_unique<PUBillboardChain>(_texFile, 20, 1, true, true, true);
    _billboardChain->setDynamic(true);
    _billboardChain->setNumberOfChains(_quota);
    _billboardChain->setMaxChainElements(_maxChainElements);
    _billboardChain->setTextureCoordDirection(_texCoordDirection);
    _billboardChain->setUseVertexColours(_useVertexColours);
    _billboardChain->setUseTextureCoords(!_useVertexColours);
    _billboardChain->setOtherTextureCoordRange(0.0f, 1.0f);
    _billboardChain->setDepthTest(_depthTest);
    _billboardChain->setDepthWrite(_depthWrite);

    const PUBillboardChain::Element element(Vec3(), _rendererScale.x * system->getDefaultWidth(), 0.0f,
                                            Vec4(1.0f, 1.0f, 1.0f, 1.0f), Quaternion());
    // Only the chains the 16-bit indices draw get a beam; particles beyond them get none.
    const std::size_t beams = _billboardChain->getDrawnChainCount();
    for (std::size_t c = 0; c < beams; ++c)
    {
        // Elements are all added up front, since later code only rewrites existing ones by index.
        for (std::size_t i = 0; i < _maxChainElements; ++i)
            _billboardChain->addChainElement(c, element);
        auto data = RefPtr<PUParticle3DBeamVisualData>::adopt(
            new PUParticle3DBeamVisualData(c, _billboardChain.get()));
        // This list holds the entries free to lend, while _allVisualData keeps all of them alive,
        // lent or not.
        _visualData.push_back(data.get());
        _allVisualData.push_back(std::move(data));
    }
}

void PUBeamRender::unPrepare()
{
    if (_technique == nullptr || !_billboardChain)
        return;
    destroyAll();
}

void PUBeamRender::destroyAll()
{
    if (_listenedSystem != nullptr)
    {
        // Must come first, while the entries still exist. The chain goes last because the entries
        // refer to it. A second call finds a null system and empty lists and does no harm.
        _listenedSystem->clearVisualData();
        _listenedSystem->removeListener(this);
    }
    _listenedSystem = nullptr;
    _visualData.clear();
    _allVisualData.clear();
    _billboardChain.reset();
}

void PUBeamRender::listenerRemoved(PUParticleSystem3D* particleSystem)
{
    if (particleSystem == _listenedSystem)
    {
        particleSystem->clearVisualData();
        // Forgetting the system stops destroyAll from calling into it later.
        _listenedSystem = nullptr;
    }
}

void PUBeamRender::particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle)
{
    // A particle that already has visual data keeps it, and when the pool is empty the particle
    // simply gets no beam.
    if (!_billboardChain || particle == nullptr || particle->visualData != nullptr || _visualData.empty() ||
        !particle->isVisual())
        return;
    // Taken from the back, so with three chains the first particle gets chain 2.
    PUParticle3DBeamVisualData* data = _visualData.back();
    _visualData.pop_back();
    particle->visualData = data;
    data->setVisible(true, _rendererScale.x * particleSystem->getDefaultWidth());
}

void PUBeamRender::particleExpired(PUParticleSystem3D*, PUParticle3D* particle)
{
    if (!_billboardChain || particle == nullptr)
        return;
    PUParticle3DBeamVisualData* data = visualDataOf(particle);
    if (data == nullptr)
        return;
    // Hidden before it returns to the pool, otherwise the beam would stay on screen after its
    // particle is gone.
    data->setVisible(false, 0.0f);
    _visualData.push_back(data);
    particle->visualData = nullptr;
}

void PUBeamRender::updateRender(PUParticle3D* particle, bool, float deltaTime)
{
    PUParticle3DBeamVisualData* data = particle != nullptr ? visualDataOf(particle) : nullptr;
    if (data == nullptr || _technique == nullptr)
        return;
    data->timeSinceLastUpdate -= deltaTime;
    // The timer counts down and the interval is added to what is left, so overshoot is not lost:
    // 0.02 minus a frame of 0.05 is -0.03, and an interval of 0.1 makes it 0.07.
    if (data->timeSinceLastUpdate < 0.0f)
    {
        const Vec3 end = particle->position - _technique->getDerivedPosition();
        const auto segments = static_cast<float>(_numberOfSegments);
        for (std::size_t i = 0; i < _numberOfSegments; ++i)
        {
            Vec3 random(PURandom::symmetric(), PURandom::symmetric(), PURandom::symmetric());
            // The cross product with a random vector gives a random direction at right angles to
            // the beam, so the points stray sideways.
            const Vec3 perpendicular = puNormalised(puCross(end, random));
            const Vec3 offset = puMultiply(perpendicular, _rendererScale) * _deviation;
            // Spaces the points evenly between the ends, leaving both ends out: two segments sit
            // at 1/3 and 2/3 of the way.
            data->destinationHalf[i] = end * (static_cast<float>(i + 1) / (segments + 1.0f)) + offset;
        }
        data->timeSinceLastUpdate += _updateInterval;
    }
    for (std::size_t i = 0; i < _numberOfSegments; ++i)
    {
        if (_jump)
            data->half[i] = data->destinationHalf[i];
        else
            data->half[i] += (data->destinationHalf[i] - data->half[i]) * deltaTime;
    }
}

void PUBeamRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem)
{
    auto* system = dynamic_cast<PUParticleSystem3D*>(particleSystem);
    if (!_isVisible || system == nullptr || system->getVisualPool().empty() || !_billboardChain)
        return;
    // The spline runs from the technique to the particle; the chain is drawn in world space, so the
    // technique's position is added back.
    const Vec3 origin = system->getDerivedPosition();
    PUHermiteSpline spline;
    // Tangents are computed once, after all points are in and before the first interpolate.
    spline.setAutoCalculate(false);
    for (const auto& record : system->getVisualPool().getActiveDataList())
    {
        const auto* particle = static_cast<const PUParticle3D*>(record.get());
        PUParticle3DBeamVisualData* data = visualDataOf(particle);
        if (data == nullptr)
            continue;
        spline.clear();
        // The start is the zero vector because the points are relative to the system's position.
        // With two segments the spline gets four points.
        spline.addPoint(Vec3());
        for (std::size_t i = 0; i < _numberOfSegments; ++i)
            spline.addPoint(data->half[i]);
        spline.addPoint(particle->position - origin);
        spline.recalculateTangents();
        for (std::size_t i = 0; i < _maxChainElements; ++i)
        {
            PUBillboardChain::Element element = _billboardChain->getChainElement(data->chainIndex, i);
            // Otherwise the element keeps the width given at emission.
            if (particle->ownDimensions)
                element.width = _rendererScale.x * particle->width;
            element.position =
                origin + spline.interpolate(static_cast<float>(i) / static_cast<float>(_maxChainElements));
            element.colour = particle->color;
            _billboardChain->updateChainElement(data->chainIndex, i, element);
        }
    }
    _billboardChain->render(renderer, transform, system);
}

PURender* PUBeamRender::clone()
{
    // Only settings are carried over; the copy has no chain or visual data until its own prepare
    // runs.
    PUBeamRender* render = create(_texFile);
    copyAttributesTo(render);
    render->_useVertexColours = _useVertexColours;
    render->_maxChainElements = _maxChainElements;
    render->_updateInterval = _updateInterval;
    render->_deviation = _deviation;
    render->_numberOfSegments = _numberOfSegments;
    render->_jump = _jump;
    render->_texCoordDirection = _texCoordDirection;
    return render;
}

} // namespace kiln
