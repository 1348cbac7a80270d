velmora_tests(velmora_text_tests
  SOURCES AlertComposerTests.cpp LanguagesTests.cpp LocalizationTests.cpp TextContextTests.cpp TextLookupTests.cpp
  DEPS velmora_text platform_filesystem)
