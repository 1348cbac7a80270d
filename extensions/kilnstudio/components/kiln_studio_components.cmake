# The components that layout files attach to nodes: the extension data (action tag and custom
# property) with its timeline data, and the audio component.
velmora_library(kiln_studio_components
  SOURCES
    ActionTimelineData.cpp
    ComExtensionData.cpp
    ComAudio.cpp
  DEPS kiln_2d kiln_studio_json)
