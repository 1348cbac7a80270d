/*
 * Places new particles on randomly chosen triangles and can send them off along the surface normal
 * there. The emitter owns a triangle table, which is replaced by an empty one whenever it is
 * rebuilt, and the table does the random picking by the distribution it was built with. For each
 * particle the position step runs first and records whether it also set the direction; the
 * direction step relies on that flag. The translator fills the emitter from script properties.
 */
#include "extensions/particle3d/PUMeshSurfaceEmitter.h"

#include <algorithm>
#include <cmath>

#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"

namespace kiln
{

// ---- Triangle table -------------------------------------------------------------------------------------

std::size_t PUMeshInfo::getRandomTriangleIndex() const
{
    const float last = static_cast<float>(_triangles.size() > 0 ? _triangles.size() - 1 : 0);
    if (_distribution == PUMeshSurfaceDistribution::MSD_HOMOGENEOUS ||
        _distribution == PUMeshSurfaceDistribution::MSD_HETEROGENEOUS_1)
    {
        float x = 0.0f;
        float d = 0.0f;
        // The polar method needs a point inside the unit circle but not at its centre, where the
        // logarithm and the division have no finite result.
        do
        {
            x = PURandom::uniform();
            const float y = PURandom::uniform();
            d = x * x + y * y;
        } while (!(d < 1.0f) || d == 0.0f);
        // The value is cut at 4 so that the index stays in the list. With 101 triangles last is
        // 100: a value of 1 gives index 25 and the cap of 4 gives index 100.
        const float gaussian = std::min(std::fabs(x * std::sqrt(-2.0f * std::log(d) / d)), 4.0f);
        return static_cast<std::size_t>(gaussian * last * 0.25f);
    }
    return static_cast<std::size_t>(PURandom::uniform() * last);
}

PUSurfacePoint PUMeshInfo::getRandomPoint(std::size_t index) const
{
    const PUTriangle& triangle = _triangles[index];
    if (_distribution == PUMeshSurfaceDistribution::MSD_VERTEX)
    {
        const float corner = 3.0f * PURandom::uniform();
        if (corner < 1.0f)
            return {triangle.v1, triangle.vn1};
        if (corner < 2.0f)
            return {triangle.v2, triangle.vn2};
        return {triangle.v3, triangle.vn3};
    }
    if (_distribution == PUMeshSurfaceDistribution::MSD_EDGE)
        return getRandomEdgePoint(index);
    float a = PURandom::uniform();
    float b = PURandom::uniform();
    // Points beyond the diagonal are folded back, which keeps the third weight from going negative
    // and the point inside the triangle. For example, 0.7 and 0.6 become 0.3 and 0.4, leaving 0.3
    // for the third corner.
    if (a + b > 1.0f)
    {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    return {triangle.v1 * a + triangle.v2 * b + triangle.v3 * (1.0f - a - b), triangle.surfaceNormal};
}

PUSurfacePoint PUMeshInfo::getRandomEdgePoint(std::size_t index) const
{
    const PUTriangle& triangle = _triangles[index];
    const float t = PURandom::uniform();
    // One draw chooses the side, a third of the range for each, and t runs along it: for the first
    // side t = 0 is v2 and t = 1 is v1.
    const float edge = 3.0f * PURandom::uniform();
    if (edge < 1.0f)
        return {triangle.v2 + (triangle.v1 - triangle.v2) * t, triangle.en1};
    if (edge < 2.0f)
        return {triangle.v3 + (triangle.v2 - triangle.v3) * t, triangle.en2};
    return {triangle.v1 + (triangle.v3 - triangle.v1) * t, triangle.en3};
}

// ---- Emitter --------------------------------------------------------------------------------------------

PUMeshSurfaceEmitter* PUMeshSurfaceEmitter::create()
{
    auto* emitter = new PUMeshSurfaceEmitter();
    emitter->autorelease();
    return emitter;
}

void PUMeshSurfaceEmitter::buildMeshInfo()
{
    // The table takes the distribution as it is now; a later setDistribution reaches it only
    // through another rebuild. Triangles added to the old table are dropped with it.
    _meshInfo = std::make_unique<PUMeshInfo>(_distribution);
}

void PUMeshSurfaceEmitter::setMeshName(const std::string& meshName, bool rebuild)
{
    _meshName = meshName;
    if (rebuild)
        buildMeshInfo();
}

void PUMeshSurfaceEmitter::prepare()
{
    PUEmitter::prepare();
    // Rebuilding here picks up a distribution that was set after the mesh name. Triangles added
    // through getMeshInfo before this call are lost when a name is set.
    if (!_meshName.empty())
        buildMeshInfo();
}

unsigned int PUMeshSurfaceEmitter::calculateRequestedParticles(float timeElapsed)
{
    // Without a table nothing is requested, and the base class is not asked.
    if (_meshInfo == nullptr)
        return 0;
    return PUEmitter::calculateRequestedParticles(timeElapsed);
}

void PUMeshSurfaceEmitter::initParticlePosition(PUParticle3D* particle)
{
    // Cleared before the early return, so that a flag left by the previous particle cannot
    // suppress the base direction for this one.
    _directionSet = false;
    if (_meshInfo == nullptr || _meshInfo->getTriangleCount() == 0)
        return;
    // The index was computed in float, which can round up for very large counts, hence the limit
    // to the last triangle.
    _triangleIndex = std::min(_meshInfo->getRandomTriangleIndex(), _meshInfo->getTriangleCount() - 1);
    const PUSurfacePoint point = _meshInfo->getRandomPoint(_triangleIndex);
    const Quaternion orientation = _technique != nullptr ? _technique->getDerivedOrientation() : Quaternion();
    // The point is scaled along the emitter's own axes first, then turned by the technique's
    // orientation, then moved to the emitter.
    const Vec3 position =
        getDerivedPosition() + puRotate(orientation, puMultiply(point.position, _emitterScale));
    particle->position = position;
    particle->initialPosition = position;
    // A zero normal gives no direction, so the choice is left to the base class.
    if (_autoDirection && !puIsZero(point.normal))
    {
        const float angle = PUDynamicAttributeEvaluator::evaluate(_dynAngle.get(), systemTime(), 0.0f);
        particle->direction = angle == 0.0f ? point.normal : puRandomDeviant(point.normal, _upVector, angle);
        particle->initialDirection = particle->direction;
        _directionSet = true;
    }
}

void PUMeshSurfaceEmitter::initParticleDirection(PUParticle3D* particle)
{
    // Valid only after initParticlePosition has run for the same particle, since the flag is
    // shared by all particles of the emitter.
    if (!_directionSet)
        PUEmitter::initParticleDirection(particle);
}

PUEmitter* PUMeshSurfaceEmitter::clone()
{
    PUMeshSurfaceEmitter* emitter = create();
    copyAttributesTo(emitter);
    return emitter;
}

void PUMeshSurfaceEmitter::copyAttributesTo(PUEmitter* emitter)
{
    PUEmitter::copyAttributesTo(emitter);
    if (auto* mesh = dynamic_cast<PUMeshSurfaceEmitter*>(emitter); mesh != nullptr && mesh != this)
    {
        // The triangle table is not copied; the copy builds its own in prepare or setMeshName.
        mesh->_meshName = _meshName;
        mesh->_distribution = _distribution;
        mesh->_meshOrientation = _meshOrientation;
        mesh->_meshScale = _meshScale;
    }
}

// ---- Translator -----------------------------------------------------------------------------------------

bool PUMeshSurfaceEmitterTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* emitter = parentContext<PUMeshSurfaceEmitter>(node);
    if (property == nullptr || emitter == nullptr)
        return false;
    std::string word;
    if (property->name == puKeyword("mesh_name") || property->name == puKeyword("mesh_surface_mesh_name"))
    {
        // A known property counts as handled even when its value can't be read; the emitter then
        // keeps its old name and table.
        if (wordValue(property, word))
            emitter->setMeshName(word, true);
        return true;
    }
    if (property->name == puKeyword("mesh_surface_distribution"))
    {
        if (!wordValue(property, word))
            return true;
        if (word == puKeyword("homogeneous"))
            emitter->setDistribution(PUMeshSurfaceDistribution::MSD_HOMOGENEOUS);
        else if (word == puKeyword("heterogeneous_1"))
            emitter->setDistribution(PUMeshSurfaceDistribution::MSD_HETEROGENEOUS_1);
        else if (word == puKeyword("heterogeneous_2"))
            emitter->setDistribution(PUMeshSurfaceDistribution::MSD_HETEROGENEOUS_2);
        else if (word == puKeyword("edge"))
            emitter->setDistribution(PUMeshSurfaceDistribution::MSD_EDGE);
        else
            return false;
        return true;
    }
    if (property->name == puKeyword("mesh_surface_scale"))
    {
        Vec3 scale;
        if (vec3Value(property, scale))
            emitter->setMeshScale(scale);
        return true;
    }
    return false;
}

} // namespace kiln
