/*
 * Turns a technique's active visual particles into world-placed vertices with 16-bit indices and
 * draws them as quads, boxes or spheres. The three render methods share one path: leave early if
 * there is nothing to show, size the buffers from the particle quota, work out from the real
 * buffer size how many shapes fit, fill the arrays on the CPU and draw only the part that was
 * filled. Quads rewrite their indices on each build, while boxes and spheres keep theirs until the
 * number of slots changes. The visiting camera's axes orient the quads and serve as the axis for
 * turning box and sphere texture coordinates.
 */
#include "extensions/particle3d/PUEntityRenders.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mat4.h"
#include "extensions/particle3d/PUMath.h"
#include "extensions/particle3d/PUParticleSystem3D.h"

namespace kiln
{

namespace
{

// The columns of a node-to-world transform: the camera's x, y and z axes in world space.
struct CameraAxes
{
    Vec3 right;
    Vec3 up;
    Vec3 direction;
};

// The matrix is stored column by column, so elements 0 to 2 are the first axis, 4 to 6 the second
// and 8 to 10 the third; the translation in 12 to 14 is not needed.
CameraAxes cameraAxesOf(const Mat4& transform)
{
    const float* m = transform.m;
    return {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}};
}

// An unchecked downcast: it relies on the visual pool holding nothing but PUParticle3D records.
PUParticle3D* visual(const std::unique_ptr<Particle3D>& record)
{
    return static_cast<PUParticle3D*>(record.get());
}

// The x and y of the rotation about the axis applied to (u, v, 0).
Vec2 turnedUV(const Mat4& rotation, float u, float v)
{
    // The turn is about the texture's origin (0, 0), not its middle, and the resulting z is
    // dropped. With no rotation the coordinates come back unchanged.
    Vec3 turned;
    rotation.transformVector(Vec3(u, v, 0.0f), &turned);
    return {turned.x, turned.y};
}

PUParticleSystem3D* techniqueOf(ParticleSystem3D* system)
{
    // Gives null for a null system as well as for one of another kind, and the render methods test
    // for that before use.
    return dynamic_cast<PUParticleSystem3D*>(system);
}

} // namespace

// ---- Entity base ----------------------------------------------------------------------------------------

void PUParticle3DEntityRender::reset()
{
    // Starts the draw state afresh from the remembered texture name, which is why the create
    // functions store that name besides using it.
    initDrawState(_texFile);
}

void PUParticle3DEntityRender::initDrawState(const std::string& textureFile)
{
    _drawState.init(textureFile);
}

// ---- Quads ----------------------------------------------------------------------------------------------

PUParticle3DQuadRender* PUParticle3DQuadRender::create(const std::string& texFile)
{
    auto* render = new PUParticle3DQuadRender();
    render->initDrawState(texFile);
    render->_texFile = texFile;
    return puAutoreleased(render);
}

void PUParticle3DQuadRender::setBillboardType(int type)
{
    _type = type;
    // The perpendicular types take their plane from given directions rather than from the camera,
    // so the camera may be behind them; without culling both sides stay visible.
    _drawState.getStateBlock().setCullFace(type != PERPENDICULAR_COMMON && type != PERPENDICULAR_SELF);
}

void PUParticle3DQuadRender::setTextureCoordsRows(std::uint16_t rows)
{
    // At least one row, so the division below cannot be by zero. The step is the height of one
    // cell in texture units: 4 rows give 0.25.
    _textureCoordsRows = std::max<std::uint16_t>(rows, 1);
    _textureCoordsRowStep = 1.0f / _textureCoordsRows;
}

void PUParticle3DQuadRender::setTextureCoordsColumns(std::uint16_t columns)
{
    _textureCoordsColumns = std::max<std::uint16_t>(columns, 1);
    _textureCoordsColStep = 1.0f / _textureCoordsColumns;
}

// Writes four vertices and six indices per particle and returns the number of quads written. The
// count is held to the active particles, the caller's capacity and MAX_QUADS, so surplus particles
// are left out.
std::size_t PUParticle3DQuadRender::buildQuads(PUParticleSystem3D* system, const Mat4& cameraTransform,
                                               std::size_t maxQuads)
{
    if (system == nullptr)
        return 0;
    const ParticlePool& pool = system->getVisualPool();
    const std::size_t count = std::min({pool.getActiveCount(), maxQuads, MAX_QUADS});
    // Grows both arrays together before they are written by index; the trim at the end keeps their
    // sizes matched.
    if (_vertices.size() < 4 * count)
    {
        _vertices.resize(4 * count);
        _indices.resize(6 * count);
    }

    const CameraAxes camera = cameraAxesOf(cameraTransform);
    // (o1, o2) by origin: the quad moves by o1 × half-up + o2 × half-right.
    static constexpr float origins[9][2] = {{-1, 1}, {-1, 0}, {-1, -1}, {0, 1}, {0, 0},
                                            {0, -1}, {1, 1},  {1, 0},   {1, -1}};
    // An origin outside the enumeration falls back to TOP_LEFT, which keeps the table index in
    // range. The first entry (-1, 1) moves the quad down by half its height and right by half its
    // width, so its top left corner lies on the particle's position.
    const int origin = _origin >= TOP_LEFT && _origin <= BOTTOM_RIGHT ? _origin : TOP_LEFT;
    const float o1 = origins[origin][0];
    const float o2 = origins[origin][1];

    // Shared axes, computed once for the types that do not depend on the particle. The default
    // faces the camera by using its own right and up.
    Vec3 right = camera.right;
    Vec3 up = camera.up;
    Vec3 axis = camera.direction;
    if (_type == ORIENTED_COMMON)
    {
        // Up is fixed along the common direction, and right is made square to both it and the
        // view, so the quad swings about its up axis towards the camera.
        up = puNormalised(_commonDir);
        right = puNormalised(puCross(up, camera.direction));
    }
    else if (_type == PERPENDICULAR_COMMON)
    {
        up = puNormalised(_commonUp);
        right = puNormalised(puCross(up, _commonDir));
        // The quad lies square to the common direction, so a vertex rotation must turn about that
        // direction to stay in the plane.
        axis = _commonDir;
    }

    // With a single cell the particle's own texture corners are used as they are.
    const bool atlas = _textureCoordsRows != 1 || _textureCoordsColumns != 1;
    std::size_t k = 0;
    for (const auto& record : pool.getActiveDataList())
    {
        if (k == count)
            break;
        PUParticle3D* particle = visual(record);
        if (atlas)
        {
            // Cells are numbered from the top row while v grows upwards, so the row is flipped. In
            // a 4 by 4 grid cell 6 is column 2, row 1, flipped to 2, and covers (0.5, 0.5) to
            // (0.75, 0.75).
            const unsigned int current = particle->textureCoordsCurrent;
            const unsigned int column = current % _textureCoordsColumns;
            const unsigned int row = current / _textureCoordsColumns;
            const auto flipped = static_cast<std::uint16_t>(_textureCoordsRows - 1u - row);
            particle->lowerLeftUV = Vec2(_textureCoordsColStep * static_cast<float>(column),
                                         _textureCoordsRowStep * static_cast<float>(flipped));
            particle->upperRightUV =
                particle->lowerLeftUV + Vec2(_textureCoordsColStep, _textureCoordsRowStep);
        }

        Vec3 particleRight = right;
        Vec3 particleUp = up;
        Vec3 particleAxis = axis;
        if (_type == PERPENDICULAR_SELF)
        {
            // The particle's direction becomes the quad's normal. Up is derived again from the
            // normal and right, because the common up need not be square to the direction.
            const Vec3 d = puNormalised(particle->direction);
            particleRight = puNormalised(puCross(_commonUp, d));
            particleUp = puNormalised(puCross(d, particleRight));
            particleAxis = d;
        }
        else if (_type == ORIENTED_SHAPE)
        {
            // The x, y and z of the orientation are read as a plain direction for up; w plays no
            // part.
            const Quaternion& q = particle->orientation;
            particleUp = puNormalised(Vec3(q.x, q.y, q.z));
            particleRight = puNormalised(puCross(particleUp, camera.direction));
        }
        else if (_type == ORIENTED_SELF)
        {
            // Up follows the particle's direction, and only the turn about it is left to the
            // camera.
            particleUp = puNormalised(particle->direction);
            particleRight = puNormalised(puCross(particle->direction, camera.direction));
        }

        const Vec3 halfRight = particleRight * (particle->width * 0.5f);
        const Vec3 halfUp = particleUp * (particle->height * 0.5f);
        // The origin's shift is added to all four corners, which run lower left, lower right,
        // upper left, upper right; the texture corners and the indices below depend on that order.
        const Vec3 offset = halfUp * o1 + halfRight * o2;
        const Vec3 corners[4] = {-halfRight - halfUp + offset, halfRight - halfUp + offset,
                                 -halfRight + halfUp + offset, halfRight + halfUp + offset};
        const Vec2 low = particle->lowerLeftUV;
        const Vec2 high = particle->upperRightUV;
        const Vec2 uvs[4] = {{low.x, low.y}, {high.x, low.y}, {low.x, high.y}, {high.x, high.y}};

        PUVertex* quad = &_vertices[4 * k];
        if (_rotateType == VERTEX)
        {
            // Turns the corners with the origin's shift included, so the quad swings about the
            // particle's position, not about its own centre. The texture coordinates stay put.
            Mat4 rotation;
            Mat4::createRotation(particleAxis, -particle->zRotation, &rotation);
            for (int i = 0; i < 4; ++i)
            {
                Vec3 turned;
                rotation.transformVector(corners[i], &turned);
                quad[i].position = particle->position + turned;
                quad[i].uv = uvs[i];
            }
        }
        else
        {
            // Here the shape stays still and the picture turns about the centre of its cell. With
            // the whole texture and a quarter turn, the lower left corner changes from (0, 0) to
            // (0, 1).
            const float c = std::cos(particle->zRotation);
            const float s = std::sin(particle->zRotation);
            const Vec2 centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f);
            for (int i = 0; i < 4; ++i)
            {
                const float du = uvs[i].x - centre.x;
                const float dv = uvs[i].y - centre.y;
                quad[i].position = particle->position + corners[i];
                quad[i].uv = Vec2(centre.x + du * c + dv * s, centre.y - du * s + dv * c);
            }
        }
        for (int i = 0; i < 4; ++i)
            quad[i].color = particle->color;

        // Indices have 16 bits, so the last one, 4 * k + 3, must not pass 65535; that allows at
        // most 16384 quads. The triangles 0, 1, 3 and 0, 3, 2 wind the same way, which culling
        // needs.
        const auto base = static_cast<std::uint16_t>(4 * k);
        std::uint16_t* indices = &_indices[6 * k];
        indices[0] = base;
        indices[1] = static_cast<std::uint16_t>(base + 1);
        indices[2] = static_cast<std::uint16_t>(base + 3);
        indices[3] = base;
        indices[4] = static_cast<std::uint16_t>(base + 3);
        indices[5] = static_cast<std::uint16_t>(base + 2);
        ++k;
    }
    // Drops what a larger earlier build left behind, so the arrays hold exactly the quads
    // returned. Capacity remains, so growing back to the same size needs no new allocation.
    _vertices.resize(4 * k);
    _indices.resize(6 * k);
    return k;
}

void PUParticle3DQuadRender::render(Renderer* renderer, const Mat4& transform,
                                    ParticleSystem3D* particleSystem)
{
    PUParticleSystem3D* system = techniqueOf(particleSystem);
    if (!_isVisible || system == nullptr || system->getVisualPool().empty())
        return;
    // The quota, not the live count, sets the buffer size, so births and deaths do not change the
    // size asked for.
    const std::size_t quota = std::min<std::size_t>(system->getParticleQuota(), MAX_QUADS);
    if (!_drawState.makeBuffers(quota * 4 * sizeof(PUVertex), quota * 6 * sizeof(std::uint16_t)))
        return;
    // The capacity is read back from the buffer itself, so the build is limited by what was really
    // obtained, whatever the quota says.
    const std::size_t capacity = _drawState.getVertexBufferSize() / (4 * sizeof(PUVertex));
    const std::size_t quads = buildQuads(system, puVisitingCameraTransform(), capacity);
    _drawState.draw(renderer, transform, system->getBlendFunc(), _vertices, 4 * quads, _indices, 6 * quads);
}

PURender* PUParticle3DQuadRender::clone()
{
    PUParticle3DQuadRender* render = create(_texFile);
    copyAttributesTo(render);
    render->_type = _type;
    render->_origin = _origin;
    render->_rotateType = _rotateType;
    render->_commonDir = _commonDir;
    render->_commonUp = _commonUp;
    // The cell counts and their steps are copied together, since buildQuads uses both and does not
    // derive one from the other.
    render->_textureCoordsRows = _textureCoordsRows;
    render->_textureCoordsColumns = _textureCoordsColumns;
    render->_textureCoordsRowStep = _textureCoordsRowStep;
    render->_textureCoordsColStep = _textureCoordsColStep;
    return render;
}

// ---- Boxes ----------------------------------------------------------------------------------------------

PUParticle3DBoxRender::PUParticle3DBoxRender()
{
    _autoRotate = false;
}

PUParticle3DBoxRender* PUParticle3DBoxRender::create(const std::string& texFile)
{
    auto* render = new PUParticle3DBoxRender();
    render->initDrawState(texFile);
    render->_texFile = texFile;
    return puAutoreleased(render);
}

// Fills the vertices of up to the given number of boxes and returns how many were written.
// Vertices beyond that count keep old data, so a caller must draw only the returned number.
std::size_t PUParticle3DBoxRender::buildBoxes(PUParticleSystem3D* system, const Mat4& cameraTransform,
                                              std::size_t slots)
{
    if (system == nullptr)
        return 0;
    slots = std::min(slots, MAX_BOXES);
    // The indices depend only on the slot number, so they are made again only when the number of
    // slots changes. Each box adds 8 to the pattern: the first triangle 0, 2, 3 becomes 16, 18, 19
    // for the box in slot 2.
    if (_slots != slots)
    {
        static constexpr std::uint16_t pattern[36] = {0, 2, 3, 0, 1, 2, 1, 7, 2, 1, 4, 7, 4, 6, 7, 4, 5, 6,
                                                      5, 3, 6, 5, 0, 3, 3, 7, 6, 3, 2, 7, 5, 1, 0, 5, 4, 1};
        _slots = slots;
        _vertices.assign(8 * slots, PUVertex());
        _indices.resize(36 * slots);
        for (std::size_t k = 0; k < slots; ++k)
            for (std::size_t i = 0; i < 36; ++i)
                _indices[36 * k + i] = static_cast<std::uint16_t>(pattern[i] + 8 * k);
    }
    static constexpr float uvs[8][2] = {{0.0f, 0.75f}, {0.0f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.75f},
                                        {0.0f, 0.0f},  {0.0f, 1.0f},  {0.5f, 1.0f},  {0.5f, 0.0f}};
    static constexpr float signs[8][3] = {{-1, -1, 1}, {1, -1, 1},   {1, 1, 1},   {-1, 1, 1},
                                          {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}};
    const Vec3 axis = cameraAxesOf(cameraTransform).direction;
    std::size_t k = 0;
    for (const auto& record : system->getVisualPool().getActiveDataList())
    {
        if (k == slots)
            break;
        const PUParticle3D* particle = visual(record);
        // The signs pick one side of the centre on each axis, so the box stays parallel to the
        // axes. The particle's z rotation turns only the texture coordinates, and its orientation
        // is not read.
        const Vec3 half(particle->width * 0.5f, particle->height * 0.5f, particle->depth * 0.5f);
        Mat4 rotation;
        Mat4::createRotation(axis, particle->zRotation, &rotation);
        PUVertex* box = &_vertices[8 * k];
        for (int i = 0; i < 8; ++i)
        {
            box[i].position =
                particle->position + puMultiply(half, Vec3(signs[i][0], signs[i][1], signs[i][2]));
            box[i].color = particle->color;
            box[i].uv = turnedUV(rotation, uvs[i][0], uvs[i][1]);
        }
        ++k;
    }
    return k;
}

void PUParticle3DBoxRender::render(Renderer* renderer, const Mat4& transform,
                                   ParticleSystem3D* particleSystem)
{
    PUParticleSystem3D* system = techniqueOf(particleSystem);
    if (!_isVisible || system == nullptr || system->getVisualPool().empty())
        return;
    const std::size_t quota = std::min<std::size_t>(system->getParticleQuota(), MAX_BOXES);
    if (!_drawState.makeBuffers(quota * 8 * sizeof(PUVertex), quota * 36 * sizeof(std::uint16_t)))
        return;
    // Slots follow the buffer size, not the live count, so the index pattern survives from frame
    // to frame while the buffer keeps its size.
    const std::size_t slots = _drawState.getVertexBufferSize() / (8 * sizeof(PUVertex));
    const std::size_t boxes = buildBoxes(system, puVisitingCameraTransform(), slots);
    _drawState.draw(renderer, transform, system->getBlendFunc(), _vertices, 8 * boxes, _indices, 36 * boxes);
}

PURender* PUParticle3DBoxRender::clone()
{
    PUParticle3DBoxRender* render = create(_texFile);
    // Only the shared attributes are copied; the vertices are left to buildBoxes, which derives
    // them from the particles.
    copyAttributesTo(render);
    return render;
}

// ---- Spheres --------------------------------------------------------------------------------------------

PUSphereRender::PUSphereRender()
{
    _autoRotate = false;
}

PUSphereRender* PUSphereRender::create(const std::string& texFile)
{
    auto* render = new PUSphereRender();
    render->initDrawState(texFile);
    render->_texFile = texFile;
    return puAutoreleased(render);
}

std::size_t PUSphereRender::getVerticesPerSphere() const
{
    // One more row and column than there are rings and segments: the last column repeats the first
    // position with u at 1 instead of 0, so the texture can close. 16 rings and 16 segments give
    // 17 * 17 = 289 vertices.
    return (static_cast<std::size_t>(_numberOfRings) + 1) * (static_cast<std::size_t>(_numberOfSegments) + 1);
}

std::size_t PUSphereRender::getIndicesPerSphere() const
{
    // The last ring starts no triangles, but the repeated column does, hence segments + 1: 16 by
    // 16 gives 6 * 16 * 17 = 1632 indices.
    return 6 * static_cast<std::size_t>(_numberOfRings) * (static_cast<std::size_t>(_numberOfSegments) + 1);
}

std::size_t PUSphereRender::getMaxSpheres() const
{
    // Both the vertex and the index limit must hold, so the smaller quotient counts. A finer
    // sphere therefore lowers the number that can be drawn.
    return std::min(PU_MAX_INDEXED_VERTICES / getVerticesPerSphere(),
                    PU_MAX_INDEX_ENTRIES / getIndicesPerSphere());
}

// Builds one unit sphere to be copied per particle, and the indices for all slots.
void PUSphereRender::buildTemplate(std::size_t slots)
{
    const std::size_t rings = _numberOfRings;
    const std::size_t segments = _numberOfSegments;
    const auto ringStep = static_cast<float>(3.141592653589793 / static_cast<double>(rings));
    const auto segmentStep = static_cast<float>(6.283185307179586 / static_cast<double>(segments));
    _vertexTemplate.clear();
    _vertexTemplate.reserve(getVerticesPerSphere());
    for (std::size_t i = 0; i <= rings; ++i)
    {
        // Phi runs from the pole at +y to the one at -y. With 4 rings, ring 2 is the equator: y is
        // 0 and v is 0.5.
        const float phi = static_cast<float>(i) * ringStep;
        for (std::size_t g = 0; g <= segments; ++g)
        {
            const float lambda = static_cast<float>(g) * segmentStep;
            PUVertex vertex;
            vertex.position =
                Vec3(std::sin(phi) * std::sin(lambda), std::cos(phi), std::sin(phi) * std::cos(lambda));
            vertex.uv = Vec2(static_cast<float>(g) / static_cast<float>(segments),
                             1.0f - static_cast<float>(i) / static_cast<float>(rings));
            _vertexTemplate.push_back(vertex);
        }
    }
    _slots = slots;
    _vertices.assign(slots * _vertexTemplate.size(), PUVertex());
    _indices.clear();
    _indices.reserve(slots * getIndicesPerSphere());
    std::size_t m = 0;
    for (std::size_t slot = 0; slot < slots; ++slot)
        for (std::size_t i = 0; i <= rings; ++i)
            for (std::size_t g = 0; g <= segments; ++g, ++m)
            {
                // No row lies below the last ring. The loop still advances m here, so the next
                // sphere's indices start at its own first vertex.
                if (i == rings)
                    continue;
                const auto at = [m](std::size_t offset) { return static_cast<std::uint16_t>(m + offset); };
                // Two triangles per vertex, joining it to the row below. In column 0 the first
                // one, and in the last column the second, has two corners at the same place up to
                // rounding, so it covers practically no area.
                for (const std::uint16_t index :
                     {at(segments + 1), at(0), at(segments), at(segments + 1), at(1), at(0)})
                    _indices.push_back(index);
            }
}

std::size_t PUSphereRender::buildSpheres(PUParticleSystem3D* system, const Mat4& cameraTransform,
                                         std::size_t slots)
{
    if (system == nullptr)
        return 0;
    slots = std::min(slots, getMaxSpheres());
    // The empty test forces a first build even if the slot numbers already agree.
    if (_slots != slots || _vertexTemplate.empty())
        buildTemplate(slots);
    const Vec3 axis = cameraAxesOf(cameraTransform).direction;
    const std::size_t perSphere = _vertexTemplate.size();
    std::size_t k = 0;
    for (const auto& record : system->getVisualPool().getActiveDataList())
    {
        if (k == slots)
            break;
        const PUParticle3D* particle = visual(record);
        Mat4 model;
        Mat4::createRotation(particle->orientation, &model);
        Mat4 scale;
        // Width is the diameter for all three axes, as the template has radius 1: a width of 10
        // gives radius 5. Height and depth are not read.
        Mat4::createScale(Vec3(particle->width * 0.5f, particle->width * 0.5f, particle->width * 0.5f),
                          &scale);
        model = model * scale;
        // Written after the product, so the position is neither scaled nor rotated: points are
        // scaled, turned, then moved.
        model.m[12] = particle->position.x;
        model.m[13] = particle->position.y;
        model.m[14] = particle->position.z;
        Mat4 rotation;
        Mat4::createRotation(axis, particle->zRotation, &rotation);
        PUVertex* sphere = &_vertices[k * perSphere];
        for (std::size_t t = 0; t < perSphere; ++t)
        {
            const PUVertex& source = _vertexTemplate[t];
            model.transformPoint(source.position, &sphere[t].position);
            sphere[t].uv = turnedUV(rotation, source.uv.x, source.uv.y);
            sphere[t].color = particle->color;
        }
        ++k;
    }
    return k;
}

void PUSphereRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem)
{
    PUParticleSystem3D* system = techniqueOf(particleSystem);
    if (!_isVisible || system == nullptr || system->getVisualPool().empty())
        return;
    // Clamping to getMaxSpheres keeps the request within the 16-bit index range for the current
    // ring and segment numbers.
    const std::size_t quota = std::min<std::size_t>(system->getParticleQuota(), getMaxSpheres());
    if (!_drawState.makeBuffers(quota * getVerticesPerSphere() * sizeof(PUVertex),
                                quota * getIndicesPerSphere() * sizeof(std::uint16_t)))
        return;
    const std::size_t slots = _drawState.getVertexBufferSize() / (getVerticesPerSphere() * sizeof(PUVertex));
    const std::size_t spheres = buildSpheres(system, puVisitingCameraTransform(), slots);
    _drawState.draw(renderer, transform, system->getBlendFunc(), _vertices, spheres * getVerticesPerSphere(),
                    _indices, spheres * getIndicesPerSphere());
}

PURender* PUSphereRender::clone()
{
    PUSphereRender* render = create(_texFile);
    copyAttributesTo(render);
    // The resolution must be copied because it decides the template's size; the template itself is
    // not copied and is built by the clone's own buildSpheres.
    render->_numberOfRings = _numberOfRings;
    render->_numberOfSegments = _numberOfSegments;
    return render;
}

} // namespace kiln
