#The game server's client: the three JSON requests, the bounded reading of their replies, and the
#context that sends them over the HTTP layer and answers on the main thread.
velmora_library(velmora_remoteserver SOURCES Protocol.cpp RemoteServerContext.cpp DEPS velmora_base
                    velmora_rapidjson platform_foundation platform_http)
