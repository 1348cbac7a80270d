#pragma once

#include <memory>
#include <string>
#include <vector>

#include "extensions/particle3d/PUEmitter.h"
#include "extensions/particle3d/PUScriptTranslator.h"

namespace kiln
{

enum class PUMeshSurfaceDistribution : int
{
    MSD_HOMOGENEOUS = 0,
    MSD_HETEROGENEOUS_1 = 1,
    MSD_HETEROGENEOUS_2 = 2,
    MSD_VERTEX = 3,
    MSD_EDGE = 4,
};

// One triangle of a mesh surface: its area and normal, corners, corner normals and edge normals.
struct PUTriangle
{
    float surface = 0.0f;
    Vec3 surfaceNormal;
    Vec3 v1;
    Vec3 v2;
    Vec3 v3;
    Vec3 vn1;
    Vec3 vn2;
    Vec3 vn3;
    Vec3 en1;
    Vec3 en2;
    Vec3 en3;
};

// A point of a triangle and the normal there.
struct PUSurfacePoint
{
    Vec3 position;
    Vec3 normal;
};

// The triangle table a mesh surface emitter picks from, with the distribution it was built for.
class PUMeshInfo
{
public:
    explicit PUMeshInfo(PUMeshSurfaceDistribution distribution) : _distribution(distribution) {}

    void addTriangle(const PUTriangle& triangle) { _triangles.push_back(triangle); }
    std::size_t getTriangleCount() const { return _triangles.size(); }
    const PUTriangle& getTriangle(std::size_t index) const { return _triangles[index]; }
    PUMeshSurfaceDistribution getDistribution() const { return _distribution; }

    // A triangle index: Gaussian towards the start of the list for the homogeneous and first
    // heterogeneous distributions, uniform otherwise. Needs a triangle.
    std::size_t getRandomTriangleIndex() const;
    // A point of the triangle by the distribution: uniform inside, a corner or a point of an edge.
    PUSurfacePoint getRandomPoint(std::size_t index) const;
    PUSurfacePoint getRandomEdgePoint(std::size_t index) const;

private:
    PUMeshSurfaceDistribution _distribution;
    std::vector<PUTriangle> _triangles;
};

// Emits from the triangles of its table, which stands for the surface of the named mesh; no mesh is
// read, so the table is built empty and particles keep the position their record holds.
class PUMeshSurfaceEmitter : public PUEmitter
{
public:
    [[nodiscard]] static PUMeshSurfaceEmitter* create();

    void prepare() override;
    unsigned int calculateRequestedParticles(float timeElapsed) override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;
    [[nodiscard]] PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

    // With `rebuild`, a new (empty) table of the current distribution replaces the old one.
    void setMeshName(const std::string& meshName, bool rebuild = true);
    const std::string& getMeshName() const { return _meshName; }
    void setDistribution(PUMeshSurfaceDistribution distribution) { _distribution = distribution; }
    PUMeshSurfaceDistribution getDistribution() const { return _distribution; }
    void setMeshScale(const Vec3& scale) { _meshScale = scale; }
    const Vec3& getMeshScale() const { return _meshScale; }
    void setMeshOrientation(const Quaternion& orientation) { _meshOrientation = orientation; }
    PUMeshInfo* getMeshInfo() const { return _meshInfo.get(); }

protected:
    PUMeshSurfaceEmitter() = default;

private:
    void buildMeshInfo();

    std::string _meshName;
    Quaternion _meshOrientation;
    Vec3 _meshScale{1.0f, 1.0f, 1.0f};
    PUMeshSurfaceDistribution _distribution = PUMeshSurfaceDistribution::MSD_HOMOGENEOUS;
    std::unique_ptr<PUMeshInfo> _meshInfo;
    std::size_t _triangleIndex = 0;
    bool _directionSet = false;
};

class PUMeshSurfaceEmitterTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

} // namespace kiln
