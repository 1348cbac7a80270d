#pragma once

namespace kilnstudio
{

// Registers the 3D node, mesh, 3D particle, game-node, camera and light readers ("Node3DReader",
// "MeshReader", "Particle3DReader", "GameNode3DReader", "UserCameraReader", "Light3DReader") in the object
// factory, now and whenever the layout loader registers its own readers again. Main thread only.
void register3DReaders();

} // namespace kilnstudio
