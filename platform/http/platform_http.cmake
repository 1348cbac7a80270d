# GET requests over libcurl on a worker thread (http and https only, bounded, capped), the local time
# source, the time server's client and the analytics switches' two loaders.
velmora_library(platform_http
  SOURCES Http.cpp RemoteTimerImplementation.cpp SwitchReplies.cpp HttpLog.h
  PRIVATE_DEPS CURL::libcurl velmora_rapidjson Threads::Threads)
