velmora_tests(qeth_text_tests SOURCES FormatTests.cpp FormatterTests.cpp ShortNumberTests.cpp StringsTests.cpp
              DEPS qeth_text)
