# The localization check: every language's texts, as the game loads them, against English, the rules of
# the language (resources/LocalizationRules) and the fonts the language is drawn with.
velmora_tests(velmora_localization_tests
  SOURCES LocalizationCheck.cpp LocalizationCheckTests.cpp
  DEPS velmora_text velmora_bundle platform_filesystem kiln_platform Freetype::Freetype velmora_rapidjson ICU::uc)
if(TARGET velmora_localization_tests)
  target_compile_definitions(velmora_localization_tests PRIVATE VELMORA_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources")
endif()
