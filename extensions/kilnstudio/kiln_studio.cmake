# The ".ksb" and JSON layout loader with its node and widget readers, the 1.x UI reader, and the
# localization managers.
velmora_library(kiln_studio
  SOURCES
    GUIReader.cpp
    LocalizationManager.cpp
    StudioLoader.cpp
    StudioLoaderJson.cpp
    WidgetCallBackHandlerProtocol.h
    reader/BoneNodeReader.cpp
    reader/ButtonReader.cpp
    reader/CheckBoxReader.cpp
    reader/ComAudioReader.cpp
    reader/GameMapReader.cpp
    reader/ImageViewReader.cpp
    reader/LayoutReader.cpp
    reader/NodeReader.cpp
    reader/NodeReaderProtocol.h
    reader/OldLayoutSupport.h
    reader/ParticleReader.cpp
    reader/ProjectNodeReader.cpp
    reader/ReaderSupport.cpp
    reader/SceneNodeXml.cpp
    reader/SpriteReader.cpp
    reader/TabControlReader.cpp
    reader/TextFieldReader.cpp
    reader/TextReader.cpp
    reader/WidgetReader.cpp
    reader/WidgetReaderProtocol.h
    reader/XmlOptionSupport.cpp
    XmlAnimation.cpp
    XmlLayoutConverter.cpp
    XmlValues.cpp
  DEPS kiln_studio_bone kiln_studio_components kiln_studio_uiaction kiln_studio_json kiln_studio_timeline kiln_studio_schema kiln_ui
    velmora_rapidjson velmora_flatbuffers pugixml::pugixml)
# The JSON parser's stack adds to a null pointer on its first push, which the pointer-overflow check of
# the undefined-behaviour sanitizer reports; the check stays off where the 1.x UI reader parses JSON.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/GUIReader.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
