# The layout readers of 3D content: plain 3D nodes, meshes, 3D particle systems, the 3D game-node root
# with its sky box, cameras and lights, registered in the object factory by register3DReaders.
velmora_library(kiln_studio_3d
  SOURCES
    Node3DReader.cpp
    MeshReader.cpp
    Particle3DReader.cpp
    GameNode3DReader.cpp
    UserCameraReader.cpp
    Light3DReader.cpp
    Readers3D.cpp
  DEPS kiln_particle3d kiln_3d kiln_studio kiln_studio_schema kiln_2d kiln_core)
