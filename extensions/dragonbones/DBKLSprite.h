#pragma once

// The sprite that shows one DragonBones slot. It draws as an engine sprite with its own off-screen test,
// re-run only when its transform or the camera changed (the last answer stands otherwise).

#include "engine/2d/Sprite.h"

namespace dragonBones
{

class DBKLSprite : public kiln::Sprite
{
public:
    // Autoreleased; null when the sprite's init fails.
    [[nodiscard]] static DBKLSprite* create();

    void draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags) override;
    using kiln::Sprite::draw;

    // Back to a plain quad, so that the next frame set shows an image after a mesh.
    void useQuad() { _renderMode = RenderMode::QUAD; }
    // How many times the visibility test ran (for tests and benchmarks).
    std::uint64_t getVisibilityTests() const { return _visibilityTests; }

protected:
    DBKLSprite() = default;

private:
    std::uint64_t _visibilityTests = 0;
};

} // namespace dragonBones
