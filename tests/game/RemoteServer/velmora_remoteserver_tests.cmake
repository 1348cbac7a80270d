velmora_tests(velmora_remoteserver_tests LONG SOURCES ProtocolTests.cpp RemoteServerContextTests.cpp
  DEPS velmora_remoteserver PkgConfig::HTTPLIB Threads::Threads)
