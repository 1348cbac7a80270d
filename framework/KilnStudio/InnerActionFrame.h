#pragma once

#include "extensions/kilnstudio/timeline/Frame.h"

namespace QethGames::KilnStudio
{

// The framework's inner-action key frame: when reached it plays on track 0 of the animated node's own
// AnimationComponent (a nested layout's animation) instead of looking for an engine action. Mode 0 plays
// the named animation looped, 1 once, 2 shows the single frame of the whole timeline; a frame that gives
// a range instead of a name plays nothing. A node without an AnimationComponent is left alone.
class InnerActionFrame : public kilnstudio::timeline::InnerActionFrame
{
public:
    // Autoreleased; null when allocation fails.
    [[nodiscard]] static InnerActionFrame* create();
    // A copy of the engine frame's data and key-frame base, without its timeline; autoreleased, null when
    // allocation fails.
    [[nodiscard]] static InnerActionFrame* createFrom(const kilnstudio::timeline::InnerActionFrame& source);

    void enter(kilnstudio::timeline::Frame* next, int currentFrame) override;
    [[nodiscard]] InnerActionFrame* clone() const override;

protected:
    InnerActionFrame() = default;

private:
    void CopyFrom(const kilnstudio::timeline::InnerActionFrame& source);
};

} // namespace QethGames::KilnStudio
