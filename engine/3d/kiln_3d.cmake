# The engine's 3D: bounding boxes, model records and their readers (".k3b", ".k3t", Wavefront), vertex
# data and attribute bindings, skeletons, skins, mesh materials, meshes and the mesh renderer, animation
# clips and the animate action; with the glue of the navigation mesh (engine/navmesh) and of 3D physics
# (engine/physics3d), which a scene steps when it carries them.
velmora_library(kiln_3d
  SOURCES
    AABB.cpp
    Bundle3DData.cpp
    BundleReader.cpp
    Bundle3D.cpp
    Bundle3DBinary.cpp
    Bundle3DJson.cpp
    Bundle3DObj.cpp
    MeshVertexData.cpp
    VertexAttribBinding.cpp
    Skeleton3D.cpp
    AttachNode.cpp
    MeshSkin.cpp
    MeshMaterial.cpp
    Mesh.cpp
    MeshRenderer.cpp
    Animation3D.cpp
    Animate3D.cpp
    DebugGeometry.cpp
    ../navmesh/NavMeshDebugDraw.cpp
    ../navmesh/NavMesh.cpp
    ../navmesh/NavMeshAgent.cpp
    ../navmesh/NavMeshObstacle.cpp
    ../physics3d/Physics3DObject.cpp
    ../physics3d/Physics3DComponent.cpp
    ../physics3d/Physics3DDebugDrawer.cpp
    ../physics3d/Physics3DWorld.cpp
  DEPS kiln_2d kiln_renderer kiln_platform platform_filesystem kiln_runtime kiln_math kiln_core velmora_rapidjson
    tinyobjloader::tinyobjloader velmora_recast PkgConfig::BULLET
  UPWARD_DEPS kiln_director)
# The JSON parser's stack adds to a null pointer on its first push, which the pointer-overflow check of
# the undefined-behaviour sanitizer reports; the check stays off where model documents are parsed.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Bundle3DJson.cpp PROPERTIES COMPILE_OPTIONS
  -fno-sanitize=pointer-overflow)
