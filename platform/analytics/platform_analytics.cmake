# The analytics clients' stand-ins: every call recorded, and appended as JSON lines to the file named by
# VELMORA_ANALYTICS_LOG; the device's answers to them.
velmora_library(platform_analytics SOURCES CallRecord.cpp Clients.cpp Device.cpp
  DEPS platform_filesystem PRIVATE_DEPS velmora_rapidjson)
