#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "extensions/particle3d/PUBillboardChain.h"
#include "extensions/particle3d/PUListener.h"
#include "extensions/particle3d/PURender.h"

namespace kiln
{

// The beam of one particle: its chain and the wandering inner points of its spline.
class PUParticle3DBeamVisualData : public Ref
{
public:
    static constexpr std::size_t MAX_SEGMENTS = 100;

    PUParticle3DBeamVisualData(std::size_t index, PUBillboardChain* billboardChain)
        : chainIndex(index), chain(billboardChain)
    {
    }

    // Every element of the chain the width (shown) or 0 (hidden).
    void setVisible(bool visible, float width);

    std::size_t chainIndex;
    std::array<Vec3, MAX_SEGMENTS> half{};
    std::array<Vec3, MAX_SEGMENTS> destinationHalf{};
    float timeSinceLastUpdate = 0.0f;
    PUBillboardChain* chain;
};

// "Beam": every visual particle one chain from the technique to the particle along a spline whose inner
// points move towards new random places every update interval. The chain is made in prepare, with one
// beam per particle of the quota that the chain's 16-bit indices can draw.
class PUBeamRender : public PURender, public PUListener
{
public:
    [[nodiscard]] static PUBeamRender* create(const std::string& texFile = "");

    using PURender::render;
    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    void updateRender(PUParticle3D* particle, bool firstActiveParticle, float deltaTime) override;
    void prepare() override;
    void unPrepare() override;
    [[nodiscard]] PURender* clone() override;

    void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;
    void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;
    void listenerRemoved(PUParticleSystem3D* particleSystem) override;

    void setUseVertexColours(bool useVertexColours);
    bool isUseVertexColours() const { return _useVertexColours; }
    void setMaxChainElements(std::size_t maxChainElements) { _maxChainElements = maxChainElements; }
    std::size_t getMaxChainElements() const { return _maxChainElements; }
    void setUpdateInterval(float updateInterval) { _updateInterval = updateInterval; }
    float getUpdateInterval() const { return _updateInterval; }
    void setDeviation(float deviation) { _deviation = deviation; }
    float getDeviation() const { return _deviation; }
    // At most MAX_SEGMENTS.
    void setNumberOfSegments(std::size_t numberOfSegments);
    std::size_t getNumberOfSegments() const { return _numberOfSegments; }
    void setJump(bool jump) { _jump = jump; }
    bool isJump() const { return _jump; }
    void setTexCoordDirection(int texCoordDirection) { _texCoordDirection = texCoordDirection; }
    int getTexCoordDirection() const { return _texCoordDirection; }

    PUBillboardChain* getChain() const { return _billboardChain.get(); }
    std::size_t getFreeVisualDataCount() const { return _visualData.size(); }
    std::size_t getVisualDataCount() const { return _allVisualData.size(); }

private:
    explicit PUBeamRender(std::string texFile);
    ~PUBeamRender() override;
    PUParticle3DBeamVisualData* visualDataOf(const PUParticle3D* particle) const;
    void destroyAll();

    std::string _texFile;
    std::unique_ptr<PUBillboardChain> _billboardChain;
    std::vector<RefPtr<PUParticle3DBeamVisualData>> _allVisualData;
    std::vector<PUParticle3DBeamVisualData*> _visualData;
    PUParticleSystem3D* _listenedSystem = nullptr;
    unsigned int _quota = 0;
    bool _useVertexColours = false;
    std::size_t _maxChainElements = 10;
    float _updateInterval = 0.1f;
    float _deviation = 300.0f;
    std::size_t _numberOfSegments = 2;
    bool _jump = false;
    int _texCoordDirection = PUBillboardChain::TCD_V;
};

} // namespace kiln
