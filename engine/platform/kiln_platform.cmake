velmora_library(kiln_platform
  SOURCES
    AtomicFile.cpp
    FileStream.cpp
    FileUtils.cpp
    FileUtilsAsync.cpp
    FileUtilsPlist.cpp
    DataPath.cpp
    DictMaker.cpp
    SAXParser.cpp
    XmlScanner.h
    apple/FileUtilsApple.cpp
  DEPS kiln_core kiln_runtime platform_filesystem pugixml::pugixml tsl::robin_map)
