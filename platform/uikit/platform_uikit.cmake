velmora_library(platform_uikit
  SOURCES
    ApplicationNotifications.cpp
    View.cpp
  DEPS platform_foundation
)
