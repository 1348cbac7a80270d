#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "extensions/particle3d/PUDrawState.h"
#include "extensions/particle3d/PURender.h"

namespace kiln
{

// The base of the renders that build their own triangles from the particle records each frame (quads,
// boxes, spheres) and draw them with one mesh command in the drawing state of PUDrawState.
class PUParticle3DEntityRender : public PURender
{
public:
    // The drawing state rebuilt with the stored texture file.
    void reset() override;
    // The program (textured when the cache loads the file), the uniform locations, the command and block
    // settings and the draw callbacks.
    void initDrawState(const std::string& textureFile);

    const std::string& getTextureFile() const { return _texFile; }
    PUDrawState& getDrawState() { return _drawState; }
    // What the last build wrote; the lists keep their length between frames.
    const std::vector<PUVertex>& getVertices() const { return _vertices; }
    const std::vector<std::uint16_t>& getIndices() const { return _indices; }

protected:
    PUParticle3DEntityRender() = default;

    PUDrawState _drawState;
    std::vector<PUVertex> _vertices;
    std::vector<std::uint16_t> _indices;
    std::string _texFile;
};

// "Billboard": every live visual particle a camera-facing (or direction-bound) textured quad.
class PUParticle3DQuadRender : public PUParticle3DEntityRender
{
public:
    enum Type : int
    {
        POINT = 0,
        ORIENTED_COMMON = 1,
        ORIENTED_SELF = 2,
        ORIENTED_SHAPE = 3,
        PERPENDICULAR_COMMON = 4,
        PERPENDICULAR_SELF = 5,
    };
    enum Origin : int
    {
        TOP_LEFT = 0,
        TOP_CENTER = 1,
        TOP_RIGHT = 2,
        CENTER_LEFT = 3,
        CENTER = 4,
        CENTER_RIGHT = 5,
        BOTTOM_LEFT = 6,
        BOTTOM_CENTER = 7,
        BOTTOM_RIGHT = 8,
    };
    enum RotateType : int
    {
        TEXTURE_COORDS = 0,
        VERTEX = 1,
    };
    // Quads 16-bit indices address (four vertices and six indices each).
    static constexpr std::size_t MAX_QUADS = 10922;

    [[nodiscard]] static PUParticle3DQuadRender* create(const std::string& texFile = "");

    using PURender::render;
    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    [[nodiscard]] PURender* clone() override;

    // Writes the quads of the system's live visual particles, at most `maxQuads`, seen from a camera with
    // the node-to-world transform; the lists are cut to what was written. The number of quads.
    std::size_t buildQuads(PUParticleSystem3D* system, const Mat4& cameraTransform,
                           std::size_t maxQuads = MAX_QUADS);

    // Face culling is off for the perpendicular types.
    void setBillboardType(int type);
    int getBillboardType() const { return _type; }
    void setOrigin(int origin) { _origin = origin; }
    int getOrigin() const { return _origin; }
    void setRotateType(int rotateType) { _rotateType = rotateType; }
    int getRotateType() const { return _rotateType; }
    void setCommonDirection(const Vec3& direction) { _commonDir = direction; }
    const Vec3& getCommonDirection() const { return _commonDir; }
    void setCommonUp(const Vec3& up) { _commonUp = up; }
    const Vec3& getCommonUp() const { return _commonUp; }
    // The atlas layout; 0 is taken as 1.
    void setTextureCoordsRows(std::uint16_t rows);
    void setTextureCoordsColumns(std::uint16_t columns);
    std::uint16_t getTextureCoordsRows() const { return _textureCoordsRows; }
    std::uint16_t getTextureCoordsColumns() const { return _textureCoordsColumns; }

private:
    PUParticle3DQuadRender() = default;

    int _type = POINT;
    int _origin = CENTER;
    int _rotateType = TEXTURE_COORDS;
    Vec3 _commonDir{0.0f, 0.0f, 1.0f};
    Vec3 _commonUp{0.0f, 1.0f, 0.0f};
    std::uint16_t _textureCoordsRows = 1;
    std::uint16_t _textureCoordsColumns = 1;
    float _textureCoordsRowStep = 1.0f;
    float _textureCoordsColStep = 1.0f;
};

// "Box": a box of each particle's width, height and depth, its texture turned by the z-rotation.
class PUParticle3DBoxRender : public PUParticle3DEntityRender
{
public:
    // Boxes whose index list (36 per box) a 16-bit counter reaches.
    static constexpr std::size_t MAX_BOXES = 1820;

    [[nodiscard]] static PUParticle3DBoxRender* create(const std::string& texFile = "");

    using PURender::render;
    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    [[nodiscard]] PURender* clone() override;

    // The vertices of at most `slots` live particles (the index pattern is made for `slots` once); the
    // number of boxes written.
    std::size_t buildBoxes(PUParticleSystem3D* system, const Mat4& cameraTransform, std::size_t slots);

private:
    PUParticle3DBoxRender();

    std::size_t _slots = 0;
};

// "Sphere": a unit sphere of rings × segments scaled to each particle's width and turned by its
// orientation.
class PUSphereRender : public PUParticle3DEntityRender
{
public:
    [[nodiscard]] static PUSphereRender* create(const std::string& texFile = "");

    using PURender::render;
    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    [[nodiscard]] PURender* clone() override;

    std::size_t getVerticesPerSphere() const;
    std::size_t getIndicesPerSphere() const;
    // Spheres whose vertex numbers and index list 16 bits address.
    std::size_t getMaxSpheres() const;
    // As for the boxes.
    std::size_t buildSpheres(PUParticleSystem3D* system, const Mat4& cameraTransform, std::size_t slots);

private:
    PUSphereRender();
    void buildTemplate(std::size_t slots);

    std::uint16_t _numberOfRings = 16;
    std::uint16_t _numberOfSegments = 16;
    // One sphere; every slot uses it.
    std::vector<PUVertex> _vertexTemplate;
    std::size_t _slots = 0;
};

} // namespace kiln
