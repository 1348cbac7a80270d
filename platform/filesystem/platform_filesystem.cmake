velmora_library(platform_filesystem SOURCES Bundle.cpp RecordFile.cpp StandInLog.cpp WritableFile.cpp)
