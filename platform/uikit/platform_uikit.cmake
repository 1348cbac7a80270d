velmora_library(platform_uikit
  SOURCES
    ApplicationNotifications.cpp
    OpenURL.cpp
  DEPS platform_foundation Threads::Threads
)
