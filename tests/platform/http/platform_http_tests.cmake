velmora_tests(platform_http_tests
  SOURCES HttpTests.cpp RemoteTimerImplementationTests.cpp SwitchRepliesTests.cpp
  DEPS platform_http PkgConfig::HTTPLIB OpenSSL::Crypto Threads::Threads)
