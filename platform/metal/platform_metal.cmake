velmora_library(platform_metal SOURCES DeviceAnswers.cpp)
