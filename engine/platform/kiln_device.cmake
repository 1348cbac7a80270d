# Device services (screen density, text to bitmaps, the accelerometer) and the media session handler.
velmora_library(kiln_device
  SOURCES
    Device.cpp
    AccelerometerDispatcher.cpp
    MediaSessionHandler.cpp
  DEPS kiln_core kiln_runtime kiln_events platform_coretext platform_uiscreen platform_coremotion
    platform_avfoundation platform_foundation
  UPWARD_DEPS kiln_director)
