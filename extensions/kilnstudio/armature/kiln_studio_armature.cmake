# Studio armatures: bone, animation and texture records read from XML, JSON and binary configuration
# files, the armature node with its bones, tweens, skins, nested armatures and particle displays, and the
# animation that plays its movements on the director's clock.
velmora_library(kiln_studio_armature
  SOURCES
    Datas.cpp
    TransformHelp.cpp
    SpriteFrameKeeper.cpp
    ArmatureDataManager.cpp
    ReadValues.h
    DataReaderSupport.h
    DataReaderHelper.cpp
    DataReaderXml.cpp
    DataReaderJson.cpp
    DataReaderBinary.cpp
    ColliderDetector.cpp
    ProcessBase.cpp
    Tween.cpp
    Bone.cpp
    DecorativeDisplay.cpp
    DisplayManager.cpp
    DisplayFactory.cpp
    Skin.cpp
    ArmatureAnimation.cpp
    Armature.cpp
  DEPS kiln_studio_json kiln_studio_timeline kiln_director kiln_2d kiln_renderer kiln_platform
    pugixml::pugixml velmora_rapidjson)
