# The analytics clients' stand-ins: every call recorded, and appended as JSON lines to the file named by
# VELMORA_ANALYTICS_LOG.
velmora_library(platform_analytics SOURCES CallRecord.cpp Clients.cpp PRIVATE_DEPS velmora_rapidjson)
