#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

class Sprite;

// Shows part of a sprite's image: a radial sweep that starts at twelve o'clock and runs clockwise over
// the percentage of a full turn around the midpoint, or a bar that grows from the midpoint along the axes
// of its change rate. The sprite is retained, not a child: the timer reads its quad, texture, colour and
// blend function, builds its own triangles and draws them with one custom command. Main thread only.
class ProgressTimer : public Node
{
public:
    enum class Type : int
    {
        RADIAL = 0,
        BAR = 1,
    };

    // The GPU vertex: position at byte 0, normalised colour at 8, texture coordinate at 12.
    struct Vertex
    {
        Vec2 position;
        Color4B color;
        Vec2 texCoord;
    };
    static_assert(sizeof(Vertex) == 20, "the GPU layout of progress vertices");

    // An autoreleased radial timer at 0 percent over the sprite.
    [[nodiscard]] static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    Sprite* getSprite() const { return _sprite.get(); }
    // Rebuilds the mesh from the new sprite when one was built.
    void setSprite(Sprite* sprite);
    // Clamped to 0..100 (a NaN gives 100); a change rebuilds the mesh.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }

    Type getType() const { return _type; }
    void setType(Type type);
    // Fractions of the sprite's quad: the centre of the sweep, or where the bar grows from.
    const Vec2& getMidpoint() const { return _midpoint; }
    void setMidpoint(const Vec2& midpoint);
    // Bar only: 1 on an axis the bar grows along, 0 on an axis it keeps whole.
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setBarChangeRate(const Vec2& rate);

    // Rebuilds the radial fan.
    void updateRadial();
    void updateBar();

    const std::vector<Vertex>& getVertexData() const { return _vertexData; }
    const std::vector<std::uint16_t>& getIndexData() const { return _indexData; }

    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override;
    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    // Recolours the mesh from the sprite and uploads it at once.
    void updateColor() override;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

protected:
    ProgressTimer();
    ~ProgressTimer() override;

    // The alpha point (unit square of the image) mapped onto the sprite's quad.
    Vertex vertexAt(const Vec2& alpha) const;
    // The mesh of the current type.
    void updateProgress();
    // Resizes both arrays and the device buffers when the counts change; true when they did.
    bool resizeMesh(std::size_t vertexCount, std::size_t indexCount);
    void uploadVertices();

    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.0f, 1.0f};
    Type _type = Type::RADIAL;
    float _percentage = 0.0f;
    RefPtr<Sprite> _sprite;
    std::vector<Vertex> _vertexData;
    std::vector<std::uint16_t> _indexData;
    CustomCommand _customCommand;
    backend::UniformLocation _locMVPMatrix;
    backend::UniformLocation _locTexture;
};

} // namespace kiln
