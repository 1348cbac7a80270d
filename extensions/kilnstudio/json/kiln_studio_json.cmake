# The binary JSON document of 1.x layouts (zlib-compressed body, node records read in place) and the
# typed JSON read helper.
velmora_library(kiln_studio_json
  SOURCES
    BinaryJsonDocument.cpp
    JsonReadHelper.cpp
  DEPS kiln_core velmora_rapidjson ZLIB::ZLIB)
