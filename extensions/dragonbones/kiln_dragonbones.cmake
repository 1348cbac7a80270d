# The engine's DragonBones armatures over the skeletal runtime: the factory (loading through the engine,
# the build hooks, the clock), the atlas data with its texture and sprite frames, the armature display
# node, the slots and their sprites.
velmora_library(kiln_dragonbones
  SOURCES
    KLFactory.cpp
    KLTextureAtlasData.cpp
    KLArmatureDisplay.cpp
    KLSlot.cpp
    DBKLSprite.cpp
  DEPS platform_dragonbones kiln_director kiln_2d kiln_renderer kiln_platform)
