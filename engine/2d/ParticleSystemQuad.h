#pragma once

#include <string>
#include <string_view>

#include "engine/2d/ParticleSystem.h"
#include "engine/2d/PolygonInfo.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

// The particle system the program creates: one textured quad per particle slot, rebuilt for the live
// particles after every step (placed by the position type, sized, rotated and coloured) and drawn as one
// batch. Quads exist for the whole capacity; only the live ones are rebuilt and drawn. In a batch node the
// quads are the batch atlas's run of the system (placed in the batch's space) and the batch draws them.
class ParticleSystemQuad : public ParticleSystem
{
public:
    // From a particle property list; autoreleased, or null when it cannot be loaded.
    [[nodiscard]] static ParticleSystemQuad* create(std::string_view plistFile);
    // An empty system of the capacity (configured by the caller); autoreleased, or null.
    [[nodiscard]] static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    std::string getDescription() const override;
    [[nodiscard]] bool initWithTotalParticles(int numberOfParticles) override;
    // A capacity that cannot be allocated leaves the system as it was (logged).
    void setTotalParticles(int totalParticles) override;
    void setTexture(Texture2D* texture) override;
    // Joining copies the quads into the batch's atlas and frees them; leaving makes fresh ones.
    void setBatchNode(ParticleBatchNode* batchNode) override;
    // Hidden in a batch, the system's quads are collapsed (the batch draws them all).
    void setVisible(bool visible) override;
    void updateParticleQuads() override;
    // One quad command for the live particles; nothing without any.
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;
    const QuadCommand& getQuadCommand() const { return _quadCommand; }
    // Texture coordinates of every quad from a rectangle in points (origin at the image's top-left).
    void initTexCoordsWithRect(const Rect& pointRect);

    const TexturedQuad* getQuads() const { return _quads.get(); }

protected:
    ParticleSystemQuad();

    // The quads written to: own ones, or the batch run; `count` of them.
    TexturedQuad* destinationQuads(int* count) const;
    // Grows or shrinks the batch run to the capacity; false (capacity kept) when the batch has no room.
    [[nodiscard]] bool resizeBatchRun(int totalParticles);
    // Texture coordinates of the whole texture on every quad (nothing without a texture).
    void resetTexCoords();
    // Collapses the batch quads from `live` up to those written before.
    void collapseBatchQuads(int live);

    MallocPtr<TexturedQuad> _quads;
    // Batch quads holding a particle since the last rebuild.
    int _batchLiveQuads = 0;
    QuadCommand _quadCommand;
    // Over the position, texture coordinate and colour program.
    RefPtr<backend::ProgramState> _programState;
    backend::UniformLocation _mvpMatrixLocation;
    backend::UniformLocation _textureLocation;
};

} // namespace kiln
