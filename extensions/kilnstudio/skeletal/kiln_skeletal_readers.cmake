# The layout readers of armature and Spine skeleton nodes, with the Spine skeleton data cache; the
# program that links them calls kilnstudio::registerSkeletalReaders.
velmora_library(kiln_skeletal_readers
  SOURCES
    ArmatureNodeReader.cpp
    SpineSkeletonDataCache.cpp
    SpineSkeletonReader.cpp
    SkeletalReaders.cpp
  DEPS kiln_studio kiln_studio_armature kiln_spine kiln_dragonbones pugixml::pugixml)
