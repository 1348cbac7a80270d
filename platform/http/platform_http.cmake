# GET requests over libcurl on a worker thread (http and https only, bounded, capped), the local time
# source, and the time server's client.
velmora_library(platform_http
  SOURCES Http.cpp RemoteTimerImplementation.cpp HttpLog.h
  PRIVATE_DEPS CURL::libcurl velmora_rapidjson Threads::Threads)
