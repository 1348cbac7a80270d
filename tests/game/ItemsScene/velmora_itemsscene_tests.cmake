velmora_tests(velmora_itemsscene_tests
  SOURCES GameContextTests.cpp GameContextTestSupport.h
  DEPS velmora_itemsscene velmora_utils)
