velmora_library(platform_filesystem SOURCES Bundle.cpp WritableFile.cpp)
