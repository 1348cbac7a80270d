#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

class ParticleSystem;
class TextureAtlas;

// Draws many particle systems that share one texture with a single quad command. The children are
// particle systems; each owns a run of the batch's texture atlas as long as its capacity, starting at its
// atlas index, and writes its live quads there instead of drawing itself. The runs follow the children's
// drawing order (local Z, then arrival) and are packed again whenever a system joins, leaves, changes
// its capacity or is reordered. Quads of dead particles are collapsed to a point. Everything is drawn with
// the batch's blend pair (from its texture unless set). Main thread only.
class ParticleBatchNode : public Node, public TextureProtocol
{
public:
    static constexpr std::size_t DEFAULT_CAPACITY = 500;

    // Autoreleased; null without a texture or when the atlas cannot be made.
    [[nodiscard]] static ParticleBatchNode* createWithTexture(Texture2D* texture,
                                                              std::size_t capacity = DEFAULT_CAPACITY);
    [[nodiscard]] bool initWithTexture(Texture2D* texture, std::size_t capacity);

    Texture2D* getTexture() const override;
    // Also the texture every child system draws with.
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas.get(); }

    // Only particle systems over the batch's device texture (or without a texture, which then take the
    // batch's) join, and only while the atlas can hold their capacity; anything else is refused with a
    // log line.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, std::string_view name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;

    // Packs the children's runs again in drawing order; a system calls it when its capacity changed.
    // False (the atlas left as it was) when the atlas cannot grow to the total.
    [[nodiscard]] bool updateAllAtlasIndexes();
    // Collapses the quad at the atlas index to a point, so it draws nothing.
    void disableParticle(std::size_t quadIndex);

    std::string getDescription() const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;
    const QuadCommand& getQuadCommand() const { return _quadCommand; }

protected:
    ParticleBatchNode();
    ~ParticleBatchNode() override;

    // The system's place in the atlas before the last packing.
    struct Run
    {
        ParticleSystem* system = nullptr;
        std::size_t start = 0;
        std::size_t count = 0;
    };

    [[nodiscard]] ParticleSystem* acceptedSystem(Node* child);
    void joined(ParticleSystem* system);
    [[nodiscard]] bool packRuns(const ParticleSystem* leaving);

    RefPtr<TextureAtlas> _textureAtlas;
    BlendFunc _blendFunc = BLEND_PREMULTIPLIED;
    std::vector<Run> _runs;
    QuadCommand _quadCommand;
    RefPtr<backend::ProgramState> _programState;
    backend::UniformLocation _mvpMatrixLocation;
};

} // namespace kiln
