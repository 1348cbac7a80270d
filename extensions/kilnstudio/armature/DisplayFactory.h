#pragma once

#include <string_view>

#include "engine/2d/ParticleSystemQuad.h"

namespace kilnstudio
{

class Bone;
class DecorativeDisplay;
class Skin;

// Making and refreshing the three kinds of display. Main thread only: the nested armatures being built
// are tracked process-wide.
namespace DisplayBuilder
{
// The node for the description's type: a skin, a nested armature or a particle system (none for another
// type, or when the node cannot be made: a nested armature that would contain itself or nest more than
// four deep is refused with a log line).
void createDisplay(Bone* bone, DecorativeDisplay* display);
void createSkinDisplay(Bone* bone, DecorativeDisplay* display);
// The skin's anchor from its texture record, and a collider detector for the record's contours.
void setupSkin(Bone* bone, DecorativeDisplay* display, std::string_view displayName, Skin* skin);
// Once per bone update: moves the current display where the bone is (only when dirty, for skins and
// contours) and steps particle systems and nested armatures.
void updateDisplay(Bone* bone, float seconds, bool dirty);
void updateParticleDisplay(Bone* bone, kiln::ParticleSystem* system, float seconds);
} // namespace DisplayBuilder

} // namespace kilnstudio
