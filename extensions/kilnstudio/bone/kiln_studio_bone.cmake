# Bones and skeletons of the scene editor: bone nodes that keep their child bones and skins apart and
# draw a marker, and the skeleton that registers its bones by name, draws their skins in bone order and
# batches their markers into one draw.
velmora_library(kiln_studio_bone
  SOURCES
    BoneNode.cpp
    SkeletonNode.cpp
  DEPS kiln_2d kiln_renderer tsl::robin_map
  UPWARD_DEPS kiln_director)
