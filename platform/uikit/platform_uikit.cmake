velmora_library(platform_uikit
  SOURCES
    ApplicationNotifications.cpp
  DEPS platform_foundation
)
