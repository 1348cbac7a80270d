velmora_library(kiln_platform
  SOURCES
    Application.cpp
    AtomicFile.cpp
    FileStream.cpp
    FileUtils.cpp
    FileUtilsAsync.cpp
    FileUtilsPlist.cpp
    DictMaker.cpp
    SAXParser.cpp
    apple/FileUtilsApple.cpp
  DEPS kiln_core kiln_runtime platform_filesystem platform_uikit pugixml::pugixml tsl::robin_map)
