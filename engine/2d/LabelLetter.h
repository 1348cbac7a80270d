#pragma once

#include "engine/2d/Sprite.h"

namespace kiln
{

// One letter of an atlas label handed out as a sprite. Its quad lives in a page atlas of the label and
// is drawn with the label, so the letter never draws itself; moving, hiding or recolouring it rewrites
// that quad. Main thread only.
class LabelLetter : public Sprite
{
public:
    // An empty letter (a space's), drawing nothing.
    [[nodiscard]] static LabelLetter* create();
    // A letter over the rectangle of the page texture; null when the sprite cannot be made.
    [[nodiscard]] static LabelLetter* createWithTexture(Texture2D* texture, const Rect& rect,
                                                        bool rotated = false);

    // A hidden letter keeps its place; its quad gets alpha 0.
    void setVisible(bool visible) override;
    bool isVisible() const override { return _letterVisible; }
    void draw(Renderer*, const Mat4&, std::uint32_t) override {}
    void updateTransform() override;
    void updateColor() override;

private:
    bool _letterVisible = true;
};

} // namespace kiln
