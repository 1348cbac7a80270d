#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "extensions/particle3d/PUBillboardChain.h"
#include "extensions/particle3d/PUListener.h"
#include "extensions/particle3d/PURender.h"

namespace kiln
{

// A billboard chain that gives every tracked node one chain: the head follows the node and the body is
// laid in steps of a fixed element length, so a full trail keeps its length; colour and width fade
// towards the tail. Nodes are not retained; the owner keeps them alive while they are tracked.
class PURibbonTrail : public PUBillboardChain
{
public:
    PURibbonTrail(const std::string& texFile = "", std::size_t maxElements = 20,
                  std::size_t numberOfChains = 1, bool useTextureCoords = true, bool useColours = true);
    ~PURibbonTrail() override;

    // Takes a free chain for the node; a node already tracked, or one when no chain is free, is ignored.
    virtual void addNode(Node* node);
    // Frees the node's chain; an untracked node is ignored.
    virtual void removeNode(Node* node);
    // The chain of a tracked node, or SEGMENT_EMPTY.
    virtual std::size_t getChainIndexForNode(const Node* node) const;
    virtual void setTrailLength(float length);
    virtual float getTrailLength() const { return _trailLength; }
    virtual void setInitialColour(std::size_t chainIndex, const Vec4& colour);
    virtual void setInitialColour(std::size_t chainIndex, float r, float g, float b, float a = 1.0f);
    virtual const Vec4& getInitialColour(std::size_t chainIndex) const;
    virtual void setColourChange(std::size_t chainIndex, const Vec4& valuePerSecond);
    virtual void setInitialWidth(std::size_t chainIndex, float width);
    virtual float getInitialWidth(std::size_t chainIndex) const;
    virtual void setWidthChange(std::size_t chainIndex, float widthDeltaPerSecond);
    virtual float getWidthChange(std::size_t chainIndex) const;
    virtual void setColourChange(std::size_t chainIndex, float r, float g, float b, float a);
    virtual const Vec4& getColourChange(std::size_t chainIndex) const;

    void setMaxChainElements(std::size_t maxElements) override;
    void setNumberOfChains(std::size_t numChains) override;
    void clearChain(std::size_t chainIndex) override;

    // Fades (every half second of this trail's own timer, by that update's seconds) and moves every
    // tracked trail to its node.
    void update(float deltaTime);

    // Positions are taken in this node's space (none: as they are).
    void setParentNode(Node* parent) { _parentNode = parent; }
    Node* getParentNode() const { return _parentNode; }
    float getElementLength() const { return _elemLength; }
    float getSquaredElementLength() const { return _squaredElemLength; }
    const std::vector<std::size_t>& getFreeChains() const { return _freeChains; }
    const std::vector<Node*>& getNodes() const { return _nodeList; }
    bool isFadingNeeded() const { return _needTimeUpdate; }

protected:
    // Moves the trail of the node to it.
    virtual void updateTrail(std::size_t index, const Node* node);
    // Two elements at the node.
    virtual void resetTrail(std::size_t index, const Node* node);
    virtual void resetAllTrails();
    void fade(float deltaTime);

private:
    Vec3 positionOf(const Node* node) const;
    void updateFadingNeeded();

    std::vector<Node*> _nodeList;
    std::vector<std::size_t> _nodeToChainSegment;
    std::vector<std::size_t> _freeChains;
    std::unordered_map<const Node*, std::size_t> _nodeToSegMap;
    float _trailLength = 100.0f;
    float _elemLength;
    float _squaredElemLength;
    std::vector<Vec4> _initialColour;
    std::vector<Vec4> _deltaColour;
    std::vector<float> _initialWidth;
    std::vector<float> _deltaWidth;
    Node* _parentNode = nullptr;
    bool _needTimeUpdate = false;
    float _fadeTimer = 0.0f;
};

// The trail of one particle record: its node, its chain and whether it is shown.
class PURibbonTrailVisualData : public Ref
{
public:
    PURibbonTrailVisualData(Node* sceneNode, PURibbonTrail* ribbonTrail, std::size_t index)
        : node(sceneNode), trail(ribbonTrail), chainIndex(index)
    {
    }

    // Shown: the trail tracks the node; hidden: its chain is freed.
    void setVisible(bool visible);

    Node* node;
    bool visible = false;
    PURibbonTrail* trail;
    std::size_t chainIndex;
};

// "RibbonTrail": a fading ribbon behind every particle, drawn from one ribbon trail whose tracked nodes
// follow the records of the technique (visual, emitted emitters and emitted techniques). The trail and
// the nodes are made in prepare under a node added to the technique's parent.
class PURibbonTrailRender : public PURender, public PUListener
{
public:
    [[nodiscard]] static PURibbonTrailRender* create(const std::string& texFile = "");

    using PURender::render;
    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    void updateRender(PUParticle3D* particle, bool firstActiveParticle, float deltaTime) override;
    void notifyRescaled(const Vec3& scale) override;
    void prepare() override;
    void unPrepare() override;
    [[nodiscard]] PURender* clone() override;

    void particleEmitted(PUParticleSystem3D*, PUParticle3D*) override {}
    void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;
    void listenerRemoved(PUParticleSystem3D* particleSystem) override;

    void setUseVertexColours(bool useVertexColours) { _useVertexColours = useVertexColours; }
    bool isUseVertexColors() const { return _useVertexColours; }
    void setMaxChainElements(std::size_t maxChainElements) { _maxChainElements = maxChainElements; }
    std::size_t getMaxChainElements() const { return _maxChainElements; }
    void setTrailLength(float trailLength);
    float getTrailLength() const { return _trailLength; }
    void setTrailWidth(float trailWidth);
    float getTrailWidth() const { return _trailWidth; }
    void setRandomInitialColour(bool randomInitialColour) { _randomInitialColour = randomInitialColour; }
    bool isRandomInitialColour() const { return _randomInitialColour; }
    void setInitialColour(const Vec4& colour) { _initialColour = colour; }
    const Vec4& getInitialColour() const { return _initialColour; }
    void setColorChange(const Vec4& colorChange) { _colorChange = colorChange; }
    const Vec4& getColorChange() const { return _colorChange; }

    PURibbonTrail* getTrail() const { return _trail.get(); }
    Node* getChildNode() const { return _childNode.get(); }
    std::size_t getFreeVisualDataCount() const { return _visualData.size(); }

private:
    explicit PURibbonTrailRender(std::string texFile);
    ~PURibbonTrailRender() override;
    void destroyAll();

    std::vector<RefPtr<PURibbonTrailVisualData>> _allVisualData;
    std::vector<PURibbonTrailVisualData*> _visualData;
    PUParticleSystem3D* _listenedSystem = nullptr;
    unsigned int _quota = 0;
    std::unique_ptr<PURibbonTrail> _trail;
    bool _useVertexColours = true;
    std::size_t _maxChainElements = 10;
    float _trailLength = 400.0f;
    float _trailWidth = 5.0f;
    bool _randomInitialColour = true;
    bool _setLength = false;
    bool _setWidth = false;
    Vec4 _initialColour{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 _colorChange{0.5f, 0.5f, 0.5f, 0.5f};
    RefPtr<Node> _childNode;
    std::string _texFile;
};

} // namespace kiln
