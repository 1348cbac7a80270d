#pragma once

namespace kilnstudio
{

// Registers "ArmatureNodeReader" and "SpineSkeletonReader" with the layout loader's readers, so layouts
// and the XML converter build armature and Spine skeleton nodes; they stay registered after the
// director's purge. Main thread only.
void registerSkeletalReaders();

} // namespace kilnstudio
