velmora_tests(velmora_itemsscene_tests
  SOURCES GameContextTests.cpp GameContextTestSupport.h ItemStateValueTests.cpp
    CareerHintTests.cpp ExpensesAnalyzerTests.cpp
  DEPS velmora_itemsscene velmora_model velmora_utils)
