# The engine's Spine nodes over the skeletal runtime: the skeleton renderer and animation nodes, the two
# frame batches of their triangles, and the texture loader, attachment loader and runtime extension that
# bind the runtime to the engine.
velmora_library(kiln_spine
  SOURCES
    KilnSpine.cpp
    SkeletonBatch.cpp
    SkeletonTwoColorBatch.cpp
    SkeletonRenderer.cpp
    SkeletonAnimation.cpp
  DEPS platform_spine kiln_director kiln_2d kiln_renderer kiln_platform)
# The runtime asks for its extension through a weak hook; KilnSpine.cpp defines it. Naming the symbol
# makes the linker take that object (this library comes before the runtime on the link line).
target_link_options(kiln_spine INTERFACE "LINKER:--undefined=_ZN5spine22createDefaultExtensionEv")
