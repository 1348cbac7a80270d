# The older UI actions: key frames of move, scale, rotation, tint and fade, each turned into an engine
# interval action wrapped in the easing its type names, and the per-file action objects that play them on
# the widgets of 1.x layouts.
velmora_library(kiln_studio_uiaction
  SOURCES
    ActionFrame.cpp
    ActionManagerEx.cpp
  DEPS kiln_2d kiln_ui kiln_director kiln_studio_json velmora_rapidjson)
