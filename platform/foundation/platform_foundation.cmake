velmora_library(platform_foundation
  SOURCES
    PreferredLanguages.cpp
    Bundle.cpp
    NotificationCenter.cpp
    PreferredLocalizations.cpp
    TimeZone.cpp
  PRIVATE_DEPS pugixml::pugixml
)
