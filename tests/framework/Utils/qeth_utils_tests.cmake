velmora_tests(qeth_utils_tests SOURCES ValueTests.cpp FactoryTests.cpp CollectionsTests.cpp NumberTests.cpp
              DEPS qeth_utils velmora_base)
